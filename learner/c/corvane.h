/*
 * corvane.h — Corvane simülasyonları için C/C++ kütüphanesi.
 *             C/C++ library for the Corvane simulations.
 *
 * TR: Her simülasyon penceresi, adıyla açılan 256 hücreli (her biri 32 bitlik işaretli
 *     tamsayı) bir ortak bellek bloğu kullanır. Programınız bloğu açar, sensörleri okur ve
 *     motorlara, lambalara komut yazar. Bu dosyayı programınızın yanına koyun ve
 *     #include "corvane.h" yazın; başka bir şey gerekmez.
 * EN: Every simulation window uses a shared memory block of 256 cells (each a signed
 *     32-bit integer), opened by its name. Your program opens the block, reads the sensors
 *     and writes commands for motors and lamps. Put this file next to your program and
 *     write #include "corvane.h"; nothing else is needed.
 *
 *   corvane_sim *garaj = corvane_open(GARAGE_BLOCK);
 *   if (garaj == NULL) return 1;
 *   corvane_write(garaj, GARAGE_DOOR_MOTOR, GARAGE_DOOR_OPEN);
 *   while (corvane_read(garaj, GARAGE_DOOR_CLOSED_PERCENT) > 0) corvane_sleep(50);
 *   corvane_close(garaj);
 *
 * TR: Derleme: gcc program.c -o program   (eski Linux sürümlerinde sona -lrt ekleyin)
 * EN: Building: gcc program.c -o program   (on older Linux versions add -lrt at the end)
 */
#ifndef CORVANE_H
#define CORVANE_H

/* TR: shm_open, ftruncate ve nanosleep katı C modlarında (-std=c99) da görünsün diye; bunun
 *     için corvane.h'yi öbür #include satırlarından önce yazın.
 * EN: So that shm_open, ftruncate and nanosleep are visible in strict C modes (-std=c99) too;
 *     for that, include corvane.h before any other header. */
#if !defined(_WIN32) && !defined(_POSIX_C_SOURCE) && !defined(_GNU_SOURCE)
#if defined(_FEATURES_H)
/* TR: Başka bir sistem başlığı zaten geldi ve katı C modu POSIX işlevlerini gizledi; burada
 *     durmazsak derleyici shm_open için anlaşılmaz hatalar verir.
 * EN: Another system header came first and the strict C mode hid the POSIX functions; without
 *     stopping here the compiler gives puzzling errors about shm_open. */
#error "corvane.h: -std=c99 gibi katı bir C modunda #include \"corvane.h\" satırını öbür #include satırlarının hepsinden önce yazın. / In a strict C mode such as -std=c99, put #include \"corvane.h\" before every other #include line."
#define corvane_wrong_order 1
#else
#define _POSIX_C_SOURCE 200809L
#endif
#endif

/* TR: Sıra yanlışsa başlığın geri kalanı atlanır: yalnızca yukarıdaki ileti görünsün.
 * EN: With the order wrong the rest of the header is skipped, so only the message above shows. */
#ifndef corvane_wrong_order

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* TR: Blok adları, simülasyon başına bir tane.  EN: Block names, one per simulation. */
#define ROOM_BLOCK "torveloda"
#define GARAGE_BLOCK "torvelgaraj"
#define ELEVATOR_BLOCK "torvelasansor"
#define SELF_DRIVING_BLOCK "torvelyol"

/* TR: Bir bloktaki hücre sayısı ve bayt boyutu.  EN: Cells in a block and its size in bytes. */
#define CORVANE_SLOT_COUNT 256
#define CORVANE_BLOCK_SIZE 1024

/*
 * TR: Oda. 0, 1 ve 4'ü programınız yazar; 2 ve 3'ü oda her adımda yeniler.
 * EN: Room. Your program writes 0, 1 and 4; the room refreshes 2 and 3 on every step.
 */
enum {
    ROOM_AIR_CONDITIONER = 0, /* TR: klima, 1 açık               EN: air conditioner, 1 on */
    ROOM_LAMP = 1,            /* TR: tavan lambası, 1 açık       EN: ceiling lamp, 1 on */
    ROOM_TEMPERATURE = 2,     /* TR: sıcaklık °C (12..45)        EN: temperature °C (12..45) */
    ROOM_DAYLIGHT = 3,        /* TR: gün ışığı lüks (20..1000)   EN: daylight in lux (20..1000) */
    ROOM_CURTAIN_MOTOR = 4,   /* TR: perde motoru; uçta 0 olur   EN: curtain motor; set to 0 at the end */
    ROOM_SWITCH_ON = 1,       /* TR: klima ve lamba için "açık"  EN: "on" for the air conditioner and lamp */
    ROOM_CURTAIN_STOP = 0,
    ROOM_CURTAIN_UP = 1,      /* TR: perdeyi aç (yukarı)         EN: open the curtain (up) */
    ROOM_CURTAIN_DOWN = 2     /* TR: perdeyi kapat (aşağı)       EN: close the curtain (down) */
};

/*
 * TR: Garaj. 0-11 tuş takımının tuşlarıdır: basılı tuşun hücresi 1, bırakılınca 0.
 * EN: Garage. 0-11 are the keypad's keys: a held key's cell is 1, 0 once released.
 */
enum {
    GARAGE_KEY0 = 0,
    GARAGE_KEY1 = 1,
    GARAGE_KEY2 = 2,
    GARAGE_KEY3 = 3,
    GARAGE_KEY4 = 4,
    GARAGE_KEY5 = 5,
    GARAGE_KEY6 = 6,
    GARAGE_KEY7 = 7,
    GARAGE_KEY8 = 8,
    GARAGE_KEY9 = 9,
    GARAGE_KEY_HASH = 10,            /* TR: "#" tuşu                     EN: the "#" key */
    GARAGE_KEY_X = 11,               /* TR: "X" tuşu                     EN: the "X" key */
    GARAGE_DOOR_MOTOR = 12,          /* TR: kapı motoru (aşağıdaki değerler)  EN: door motor (values below) */
    GARAGE_LAMP = 13,                /* TR: tavan lambası, 1 açık        EN: ceiling lamp, 1 on */
    GARAGE_WARNING_RED = 14,         /* TR: uyarı ışığının rengi 0..255  EN: warning light colour 0..255 */
    GARAGE_WARNING_GREEN = 15,
    GARAGE_WARNING_BLUE = 16,
    GARAGE_WARNING_SWITCH = 17,      /* TR: uyarı ışığı, 1 açık          EN: warning light, 1 on */
    GARAGE_DOOR_CLOSED_PERCENT = 18, /* TR: 100 kapalı ... 0 tam açık    EN: 100 closed ... 0 fully open */
    GARAGE_DOOR_STOP = 0,
    GARAGE_DOOR_OPEN = 1,
    GARAGE_DOOR_CLOSE = 2
};

/*
 * TR: Asansör. Her kat dokuz hücre kullanır: n. katınkiler 9 * (n - 1)'den başlar
 *     (bkz. elevator_floor_slot). Kabin katları 1 (alt) ile 3 (üst) arasıdır.
 * EN: Elevator. Each floor uses nine cells: floor n's start at 9 * (n - 1)
 *     (see elevator_floor_slot). Floors are numbered 1 (bottom) to 3 (top).
 */
enum {
    ELEVATOR_FLOOR1_UP_LIGHT = 0,       /* TR: yukarı yön ışığı, 1 açık     EN: up direction light, 1 on */
    ELEVATOR_FLOOR1_DOWN_LIGHT = 1,     /* TR: aşağı yön ışığı, 1 açık      EN: down direction light, 1 on */
    ELEVATOR_FLOOR1_CABIN_HERE = 2,     /* TR: kabin bu katta, 1 ya da 0    EN: the cabin is at this floor */
    ELEVATOR_FLOOR1_DOOR_NOT_CLOSED = 3,/* TR: kat kapısı kapalı değil      EN: the landing door is not closed */
    ELEVATOR_FLOOR1_UP_CALL = 4,        /* TR: yukarı çağrı düğmesi basılı  EN: hall up button held */
    ELEVATOR_FLOOR1_DOWN_CALL = 5,      /* TR: aşağı çağrı düğmesi basılı   EN: hall down button held */
    ELEVATOR_FLOOR1_UP_CALL_LAMP = 6,   /* TR: yukarı düğmesinin lambası    EN: lamp of the up button */
    ELEVATOR_FLOOR1_DOWN_CALL_LAMP = 7, /* TR: aşağı düğmesinin lambası     EN: lamp of the down button */
    ELEVATOR_FLOOR1_DOOR_MOTOR = 8,     /* TR: kat kapısı motoru            EN: landing door motor */
    ELEVATOR_FLOOR2_UP_LIGHT = 9,
    ELEVATOR_FLOOR2_DOWN_LIGHT = 10,
    ELEVATOR_FLOOR2_CABIN_HERE = 11,
    ELEVATOR_FLOOR2_DOOR_NOT_CLOSED = 12,
    ELEVATOR_FLOOR2_UP_CALL = 13,
    ELEVATOR_FLOOR2_DOWN_CALL = 14,
    ELEVATOR_FLOOR2_UP_CALL_LAMP = 15,
    ELEVATOR_FLOOR2_DOWN_CALL_LAMP = 16,
    ELEVATOR_FLOOR2_DOOR_MOTOR = 17,
    ELEVATOR_FLOOR3_UP_LIGHT = 18,
    ELEVATOR_FLOOR3_DOWN_LIGHT = 19,
    ELEVATOR_FLOOR3_CABIN_HERE = 20,
    ELEVATOR_FLOOR3_DOOR_NOT_CLOSED = 21,
    ELEVATOR_FLOOR3_UP_CALL = 22,
    ELEVATOR_FLOOR3_DOWN_CALL = 23,
    ELEVATOR_FLOOR3_UP_CALL_LAMP = 24,
    ELEVATOR_FLOOR3_DOWN_CALL_LAMP = 25,
    ELEVATOR_FLOOR3_DOOR_MOTOR = 26,
    ELEVATOR_CABIN_MOTOR = 27,          /* TR: kabin motoru                 EN: cabin motor */
    ELEVATOR_ERROR_SIGNAL = 28,         /* TR: uç durdurucuya çarpıldı      EN: an end stop was hit */
    ELEVATOR_CABIN_BUTTON3 = 29,        /* TR: kabindeki "3" düğmesi basılı EN: cabin button "3" held */
    ELEVATOR_CABIN_BUTTON2 = 30,
    ELEVATOR_CABIN_BUTTON1 = 31,
    ELEVATOR_CABIN_BUTTON3_LAMP = 32,   /* TR: "3" düğmesinin lambası       EN: lamp of cabin button "3" */
    ELEVATOR_CABIN_BUTTON2_LAMP = 33,
    ELEVATOR_CABIN_BUTTON1_LAMP = 34,
    ELEVATOR_CABIN_DISPLAY = 35,        /* TR: kabin göstergesi, bir sayı   EN: cabin display, a number */
    ELEVATOR_FLOOR1_DOOR_FULLY_OPEN = 36, /* TR: kat kapısı tam açık        EN: landing door fully open */
    ELEVATOR_FLOOR2_DOOR_FULLY_OPEN = 37,
    ELEVATOR_FLOOR3_DOOR_FULLY_OPEN = 38,
    ELEVATOR_CABIN_STOP = 0,            /* TR: kabin motoru değerleri       EN: cabin motor values */
    ELEVATOR_CABIN_UP = 1,
    ELEVATOR_CABIN_DOWN = 2,
    ELEVATOR_DOOR_STOP = 0,             /* TR: kapı motoru değerleri        EN: door motor values */
    ELEVATOR_DOOR_OPEN = 1,
    ELEVATOR_DOOR_CLOSE = 2,
    ELEVATOR_FLOOR_COUNT = 3
};

/*
 * TR: Sürücüsüz araç. 0-180 lidar ışınlarıdır: k. ışın aracın sağından saat yönünün tersine
 *     2k derece bakar (0 sağ, 45 ileri, 90 sol, 135 geri); değer, ilk çizgiye olan uzaklık
 *     (1..100) ya da hiçbir şey görülmediyse 0'dır.
 * EN: Self-driving car. 0-180 are the lidar rays: ray k looks 2k degrees counter-clockwise
 *     from the car's right (0 right, 45 ahead, 90 left, 135 behind); its value is the
 *     distance to the first line (1..100), or 0 when nothing was seen.
 */
enum {
    SELF_DRIVING_LIDAR_FIRST = 0,
    SELF_DRIVING_LIDAR_SLOT_COUNT = 181,
    SELF_DRIVING_LIDAR_RANGE = 100,
    SELF_DRIVING_LIDAR_NOTHING_SEEN = 0,
    SELF_DRIVING_LIDAR_RIGHT_RAY = 0,
    SELF_DRIVING_LIDAR_AHEAD_RAY = 45,
    SELF_DRIVING_LIDAR_LEFT_RAY = 90,
    SELF_DRIVING_LIDAR_BEHIND_RAY = 135,
    SELF_DRIVING_DRIVE = 181,          /* TR: sürüş: 1 ileri, -1 geri, 0 dur  EN: drive: 1 forward, -1 back, 0 stop */
    SELF_DRIVING_DRIVE_STOP = 0,
    SELF_DRIVING_DRIVE_FORWARD = 1,
    SELF_DRIVING_DRIVE_BACKWARD = -1,
    SELF_DRIVING_STEERING = 182,       /* TR: direksiyon açısı, + sola        EN: steering angle, + turns left */
    SELF_DRIVING_STEERING_MIN = -60,
    SELF_DRIVING_STEERING_MAX = 60,
    SELF_DRIVING_COLLISION = 183       /* TR: çarpışma durdurdu, 1            EN: the collision guard stopped it, 1 */
};

/* TR: Açık bir blok.  EN: An open block. */
typedef struct corvane_sim {
    /* TR: Hücreler. volatile: her okuma ve yazma gerçekten belleğe gider, çünkü öbür taraf
     *     (simülasyon) onları her an değiştirebilir.
     * EN: The cells. volatile: every read and write really goes to memory, because the
     *     other side (the simulation) may change them at any moment. */
    volatile int32_t *cells;
#ifdef _WIN32
    HANDLE mapping;
#endif
} corvane_sim;

/*
 * TR: Bir simülasyonun bloğunu adıyla açar; blok henüz yoksa oluşturur (simülasyon sonra
 *     açılınca aynı bloğu kullanır). Olmazsa NULL döndürür.
 * EN: Opens a simulation's block by its name, creating it if it does not exist yet (the
 *     simulation uses the same block when it starts later). Returns NULL on failure.
 */
static inline corvane_sim *corvane_open(const char *name) {
    corvane_sim *sim = (corvane_sim *)calloc(1, sizeof(corvane_sim));
    if (sim == NULL || name == NULL) {
        free(sim);
        return NULL;
    }
#ifdef _WIN32
    {
        wchar_t wide[128];
        void *view;
        if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 128) == 0) {
            free(sim);
            return NULL;
        }
        /* TR: Önce var olanı açmayı dene, yoksa sayfa dosyası üzerinde oluştur.
         * EN: Try the existing one first, else create it on the paging file. */
        sim->mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, wide);
        if (sim->mapping == NULL) {
            sim->mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, CORVANE_BLOCK_SIZE, wide);
        }
        if (sim->mapping == NULL) {
            free(sim);
            return NULL;
        }
        view = MapViewOfFile(sim->mapping, FILE_MAP_ALL_ACCESS, 0, 0, CORVANE_BLOCK_SIZE);
        if (view == NULL) {
            CloseHandle(sim->mapping);
            free(sim);
            return NULL;
        }
        sim->cells = (volatile int32_t *)view;
    }
#else
    {
        char path[128];
        int fd;
        struct stat status;
        void *view;
        if (strlen(name) + 2 > sizeof path) {
            free(sim);
            return NULL;
        }
        path[0] = '/';
        strcpy(path + 1, name);
        fd = shm_open(path, O_RDWR | O_CREAT, 0600);
        if (fd < 0) {
            free(sim);
            return NULL;
        }
        /* TR: Yeni (boş) bir blok tam boyuta büyütülür; daha küçük bir blok reddedilir,
         *     çünkü sonunun ötesine dokunmak programı çökertirdi.
         * EN: A new (empty) block is grown to its full size; a smaller one is refused,
         *     because touching past its end would crash the program. */
        if (fstat(fd, &status) != 0 ||
            (status.st_size == 0 && ftruncate(fd, CORVANE_BLOCK_SIZE) != 0) ||
            (status.st_size != 0 && status.st_size < CORVANE_BLOCK_SIZE)) {
            close(fd);
            free(sim);
            return NULL;
        }
        view = mmap(NULL, CORVANE_BLOCK_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (view == MAP_FAILED) {
            free(sim);
            return NULL;
        }
        /* TR: Blok hiçbir zaman silinmez (shm_unlink yok): simülasyon yeniden başlasa da
         *     programınız bağlı kalır.
         * EN: The block is never removed (no shm_unlink): your program stays connected
         *     even when the simulation restarts. */
        sim->cells = (volatile int32_t *)view;
    }
#endif
    return sim;
}

/* TR: Bir hücreyi okur; 0..255 dışındaki numaralar 0 verir.
 * EN: Reads a cell; numbers outside 0..255 give 0. */
static inline int32_t corvane_read(const corvane_sim *sim, int slot) {
    if (sim == NULL || sim->cells == NULL || slot < 0 || slot >= CORVANE_SLOT_COUNT) return 0;
    return sim->cells[slot];
}

/* TR: Bir hücreye yazar; 0..255 dışındaki numaralar yok sayılır.
 * EN: Writes a cell; numbers outside 0..255 are ignored. */
static inline void corvane_write(corvane_sim *sim, int slot, int32_t value) {
    if (sim == NULL || sim->cells == NULL || slot < 0 || slot >= CORVANE_SLOT_COUNT) return;
    sim->cells[slot] = value;
}

/* TR: Asansörde n. katın bir hücresi: 1. katın hücresini ve kat numarasını (1..3) verin.
 *     Örnek: elevator_floor_slot(2, ELEVATOR_FLOOR1_UP_CALL) == ELEVATOR_FLOOR2_UP_CALL
 * EN: A cell of floor n in the elevator: give floor 1's cell and the floor (1..3).
 *     Example: elevator_floor_slot(2, ELEVATOR_FLOOR1_UP_CALL) == ELEVATOR_FLOOR2_UP_CALL */
static inline int elevator_floor_slot(int floor, int floor1_slot) {
    return 9 * (floor - 1) + floor1_slot;
}

/* TR: Verilen milisaniye kadar bekler.  EN: Waits the given number of milliseconds. */
static inline void corvane_sleep(int milliseconds) {
    if (milliseconds <= 0) return;
#ifdef _WIN32
    {
        /* TR: Sleep(1) çoğu bilgisayarda sistem saatinin bir tıkı kadar, 16 ms'ye dek bekler; bu,
         *     16 ms'de bir adım atan bir simülasyona yetişmek için çok uzun. Yüksek çözünürlüklü
         *     bir zamanlayıcı (Windows 10 1803 ve sonrası) istenen süre kadar bekler; yoksa Sleep.
         * EN: Sleep(1) waits a whole tick of the system clock, up to 16 ms, on most machines: too
         *     long to keep up with a simulation that steps every 16 ms. A high-resolution timer
         *     (Windows 10 1803 and later) waits about the time asked; without one, Sleep. */
        typedef HANDLE(WINAPI * create_timer_function)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
        const DWORD high_resolution = 0x00000002; /* CREATE_WAITABLE_TIMER_HIGH_RESOLUTION */
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        create_timer_function create_timer =
            kernel != NULL ? (create_timer_function)(void (*)(void))GetProcAddress(kernel, "CreateWaitableTimerExW")
                           : NULL;
        HANDLE timer = create_timer != NULL ? create_timer(NULL, NULL, high_resolution, TIMER_ALL_ACCESS) : NULL;
        LARGE_INTEGER due;
        due.QuadPart = -10000LL * milliseconds; /* TR: 100 ns birimi, eksi: şimdiden  EN: 100 ns units, negative: from now */
        if (timer != NULL && SetWaitableTimer(timer, &due, 0, NULL, NULL, FALSE)) {
            WaitForSingleObject(timer, INFINITE);
        } else {
            Sleep((DWORD)milliseconds);
        }
        if (timer != NULL) CloseHandle(timer);
    }
#else
    {
        struct timespec wait;
        wait.tv_sec = milliseconds / 1000;
        wait.tv_nsec = (long)(milliseconds % 1000) * 1000000L;
        /* TR: Bir sinyal beklemeyi bölerse kalan süre kadar sürdür.
         * EN: If a signal cuts the wait short, go on for what is left. */
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
#endif
}

/* TR: Bloğu bırakır (blok simülasyon için yerinde kalır).
 * EN: Lets go of the block (it stays in place for the simulation). */
static inline void corvane_close(corvane_sim *sim) {
    if (sim == NULL) return;
#ifdef _WIN32
    if (sim->cells != NULL) UnmapViewOfFile((LPCVOID)sim->cells);
    if (sim->mapping != NULL) CloseHandle(sim->mapping);
#else
    if (sim->cells != NULL) munmap((void *)sim->cells, CORVANE_BLOCK_SIZE);
#endif
    free(sim);
}

#ifdef __cplusplus
}
#endif

#endif /* corvane_wrong_order */

#endif /* CORVANE_H */
