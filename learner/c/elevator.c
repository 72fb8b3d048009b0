/*
 * elevator.c — Asansör örneği / Elevator example
 *
 * TR: Kat çağrılarını (yukarı/aşağı düğmeleri) ve kabin düğmelerini toplar, kabini en yakın
 *     istenen kata götürür, kapıyı açar, bekler ve kapatır. İstek lambalarını, yön
 *     ışıklarını ve kabin göstergesini günceller.
 * EN: Collects the hall calls (up/down buttons) and the cabin buttons, takes the cabin to the
 *     nearest requested floor, opens the door, waits and closes it. Keeps the request lamps,
 *     the direction lights and the cabin display up to date.
 *
 *   gcc elevator.c -o elevator && ./elevator
 */
/* TR: corvane.h önce gelir.  EN: corvane.h comes first. */
#include "corvane.h"

#include <stdio.h>

/* TR: Kabin ya da bir kapı hareket ederken her milisaniyede bir bakılır: asansör her 16 ms'de
 *     bir adım atar ve bir motor, ucuna vardığı adımdan sonraki adımdan önce durmazsa hata
 *     sinyali başlar. Beklerken 10 ms'de bir bakmak yeter.
 * EN: While the cabin or a door moves the program looks every millisecond: the elevator takes a
 *     step every 16 ms, and a motor not stopped before the step after the one that reached its
 *     end starts the error signal. While waiting, a look every 10 ms is enough. */
#define FAST_POLL_MS 1
#define POLL_MS 10
#define DOOR_WAIT_MS 2000

/* TR: Kabinin durumu.  EN: What the cabin is doing. */
enum state { IDLE, MOVING, OPENING, WAITING, CLOSING };

static const int cabin_buttons[ELEVATOR_FLOOR_COUNT + 1] = {0, ELEVATOR_CABIN_BUTTON1, ELEVATOR_CABIN_BUTTON2,
                                                           ELEVATOR_CABIN_BUTTON3};
static const int cabin_lamps[ELEVATOR_FLOOR_COUNT + 1] = {0, ELEVATOR_CABIN_BUTTON1_LAMP,
                                                         ELEVATOR_CABIN_BUTTON2_LAMP, ELEVATOR_CABIN_BUTTON3_LAMP};
static const int fully_open[ELEVATOR_FLOOR_COUNT + 1] = {0, ELEVATOR_FLOOR1_DOOR_FULLY_OPEN,
                                                        ELEVATOR_FLOOR2_DOOR_FULLY_OPEN,
                                                        ELEVATOR_FLOOR3_DOOR_FULLY_OPEN};

/* TR: Kabin hangi katta (arada ise 0).  EN: The floor the cabin is at (0 between floors). */
static int cabin_floor(const corvane_sim *elevator) {
    int floor;
    for (floor = 1; floor <= ELEVATOR_FLOOR_COUNT; ++floor) {
        if (corvane_read(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_CABIN_HERE)) == 1) return floor;
    }
    return 0;
}

/* TR: Basılan düğmeleri isteklere ekler ve lambalarını yakar.
 * EN: Adds pressed buttons to the requests and lights their lamps. */
static void collect_calls(corvane_sim *elevator, int requested[]) {
    int floor;
    for (floor = 1; floor <= ELEVATOR_FLOOR_COUNT; ++floor) {
        if (corvane_read(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_UP_CALL)) == 1) {
            requested[floor] = 1;
            corvane_write(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_UP_CALL_LAMP), 1);
        }
        if (corvane_read(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_DOWN_CALL)) == 1) {
            requested[floor] = 1;
            corvane_write(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_DOWN_CALL_LAMP), 1);
        }
        if (corvane_read(elevator, cabin_buttons[floor]) == 1) {
            requested[floor] = 1;
            corvane_write(elevator, cabin_lamps[floor], 1);
        }
    }
}

/* TR: Kapısı açılan katın isteği karşılandı: lambaları söndür.
 * EN: The floor whose door opens has been served: put its lamps out. */
static void serve(corvane_sim *elevator, int requested[], int floor) {
    requested[floor] = 0;
    corvane_write(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_UP_CALL_LAMP), 0);
    corvane_write(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_DOWN_CALL_LAMP), 0);
    corvane_write(elevator, cabin_lamps[floor], 0);
}

/* TR: Gidilecek en yakın istenen kat (yoksa 0).  EN: The nearest requested floor (0 if none). */
static int nearest_request(const int requested[], int from) {
    int distance, floor;
    for (distance = 0; distance < ELEVATOR_FLOOR_COUNT; ++distance) {
        for (floor = 1; floor <= ELEVATOR_FLOOR_COUNT; ++floor) {
            if (requested[floor] && (floor - from == distance || from - floor == distance)) return floor;
        }
    }
    return 0;
}

/* TR: Her kattaki yön ışıklarını kabinin gidişine göre yakar.
 * EN: Lights the direction arrows on every floor as the cabin travels. */
static void show_direction(corvane_sim *elevator, int command) {
    int floor;
    for (floor = 1; floor <= ELEVATOR_FLOOR_COUNT; ++floor) {
        corvane_write(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_UP_LIGHT), command == ELEVATOR_CABIN_UP);
        corvane_write(elevator, elevator_floor_slot(floor, ELEVATOR_FLOOR1_DOWN_LIGHT), command == ELEVATOR_CABIN_DOWN);
    }
}

int main(void) {
    corvane_sim *elevator = corvane_open(ELEVATOR_BLOCK);
    int requested[ELEVATOR_FLOOR_COUNT + 1] = {0};
    enum state state = IDLE;
    int target = 0;
    int command = ELEVATOR_CABIN_STOP;
    int waited = 0;

#ifdef _WIN32
    /* TR: Windows konsolu Türkçe harfleri doğru göstersin (UTF-8).
     * EN: So the Windows console shows the Turkish letters correctly (UTF-8). */
    SetConsoleOutputCP(CP_UTF8);
#endif

    if (elevator == NULL) {
        fprintf(stderr, "Asansör bloğu açılamadı. / The elevator block could not be opened.\n");
        return 1;
    }
    printf("Asansör çağrıları bekleniyor. / Waiting for elevator calls.\n");
    fflush(stdout);

    for (;;) {
        int here = cabin_floor(elevator);
        collect_calls(elevator, requested);
        if (here != 0) corvane_write(elevator, ELEVATOR_CABIN_DISPLAY, here);

        switch (state) {
        case IDLE:
            target = here != 0 ? nearest_request(requested, here) : 0;
            if (target != 0 && target == here) {
                state = OPENING;
            } else if (target != 0) {
                command = target > here ? ELEVATOR_CABIN_UP : ELEVATOR_CABIN_DOWN;
                show_direction(elevator, command);
                state = MOVING;
            }
            break;
        case MOVING:
            /* TR: Komut her turda yeniden yazılır: simülasyon yeniden başlatılsa da kabin yola
             *     devam eder. Hedef kata varınca dur.
             * EN: The command is written again every round, so the cabin carries on even after
             *     the simulation restarts. Stop on arriving at the target floor. */
            if (here != 0 && here != target) command = target > here ? ELEVATOR_CABIN_UP : ELEVATOR_CABIN_DOWN;
            corvane_write(elevator, ELEVATOR_CABIN_MOTOR, command);
            if (here == target) {
                corvane_write(elevator, ELEVATOR_CABIN_MOTOR, ELEVATOR_CABIN_STOP);
                show_direction(elevator, ELEVATOR_CABIN_STOP);
                state = OPENING;
            }
            break;
        case OPENING:
            corvane_write(elevator, elevator_floor_slot(here, ELEVATOR_FLOOR1_DOOR_MOTOR), ELEVATOR_DOOR_OPEN);
            if (corvane_read(elevator, fully_open[here]) == 1) {
                corvane_write(elevator, elevator_floor_slot(here, ELEVATOR_FLOOR1_DOOR_MOTOR), ELEVATOR_DOOR_STOP);
                serve(elevator, requested, here);
                waited = 0;
                state = WAITING;
            }
            break;
        case WAITING:
            /* TR: Kapı açıkken gelen aynı kat çağrısı beklemeyi uzatır.
             * EN: A call for this floor while the door is open keeps it open longer. */
            if (requested[here]) {
                serve(elevator, requested, here);
                waited = 0;
            }
            waited += POLL_MS;
            if (waited >= DOOR_WAIT_MS) state = CLOSING;
            break;
        case CLOSING:
            corvane_write(elevator, elevator_floor_slot(here, ELEVATOR_FLOOR1_DOOR_MOTOR), ELEVATOR_DOOR_CLOSE);
            if (corvane_read(elevator, elevator_floor_slot(here, ELEVATOR_FLOOR1_DOOR_NOT_CLOSED)) == 0) {
                corvane_write(elevator, elevator_floor_slot(here, ELEVATOR_FLOOR1_DOOR_MOTOR), ELEVATOR_DOOR_STOP);
                state = IDLE;
            }
            break;
        }
        corvane_sleep(state == IDLE || state == WAITING ? POLL_MS : FAST_POLL_MS);
    }
}
