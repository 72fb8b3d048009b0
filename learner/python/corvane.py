"""corvane — Corvane simülasyonları için Python kütüphanesi.
            Python library for the Corvane simulations.

TR: Her simülasyon penceresi, adıyla açılan 256 hücreli (her biri 32 bitlik işaretli tamsayı)
    bir ortak bellek bloğu kullanır. Programınız bloğu açar, sensörleri okur ve motorlara,
    lambalara komut yazar. Yalnızca Python'un kendi kütüphanesini kullanır (Python 3.8+).
EN: Every simulation window uses a shared memory block of 256 cells (each a signed 32-bit
    integer), opened by its name. Your program opens the block, reads the sensors and writes
    commands for motors and lamps. Uses nothing but Python's own library (Python 3.8+).

    import corvane
    with corvane.open(corvane.GARAGE_BLOCK) as garaj:
        garaj.write(corvane.GARAGE_DOOR_MOTOR, corvane.GARAGE_DOOR_OPEN)
        while garaj.read(corvane.GARAGE_DOOR_CLOSED_PERCENT) > 0:
            corvane.sleep(50)

TR: "from corvane import *" Python'un kendi open işlevini gizlemez; bloğu corvane.open ile açın.
    close() unutulsa da program bitince blok sessizce bırakılır.
EN: "from corvane import *" does not hide Python's own open; open a block with corvane.open.
    Even when close() is forgotten, the block is let go quietly when the program ends.
"""

import atexit
import sys
import time
import weakref

if sys.version_info < (3, 8):
    raise ImportError("corvane, Python 3.8 ya da daha yenisini ister. / corvane needs Python 3.8 or newer.")

from multiprocessing import shared_memory

# TR: Blok adları, simülasyon başına bir tane.  EN: Block names, one per simulation.
ROOM_BLOCK = "torveloda"
GARAGE_BLOCK = "torvelgaraj"
ELEVATOR_BLOCK = "torvelasansor"
SELF_DRIVING_BLOCK = "torvelyol"

# TR: Bir bloktaki hücre sayısı ve bayt boyutu.  EN: Cells in a block and its size in bytes.
CORVANE_SLOT_COUNT = 256
CORVANE_BLOCK_SIZE = 1024

# TR: Oda. 0, 1 ve 4'ü programınız yazar; 2 ve 3'ü oda her adımda yeniler.
# EN: Room. Your program writes 0, 1 and 4; the room refreshes 2 and 3 on every step.
ROOM_AIR_CONDITIONER = 0  # TR: klima, 1 açık               EN: air conditioner, 1 on
ROOM_LAMP = 1             # TR: tavan lambası, 1 açık       EN: ceiling lamp, 1 on
ROOM_TEMPERATURE = 2      # TR: sıcaklık °C (12..45)        EN: temperature °C (12..45)
ROOM_DAYLIGHT = 3         # TR: gün ışığı lüks (20..1000)   EN: daylight in lux (20..1000)
ROOM_CURTAIN_MOTOR = 4    # TR: perde motoru; uçta 0 olur   EN: curtain motor; set to 0 at the end
ROOM_SWITCH_ON = 1        # TR: klima ve lamba için "açık"  EN: "on" for the air conditioner and lamp
ROOM_CURTAIN_STOP = 0
ROOM_CURTAIN_UP = 1       # TR: perdeyi aç (yukarı)         EN: open the curtain (up)
ROOM_CURTAIN_DOWN = 2     # TR: perdeyi kapat (aşağı)       EN: close the curtain (down)

# TR: Garaj. 0-11 tuş takımının tuşlarıdır: basılı tuşun hücresi 1, bırakılınca 0.
# EN: Garage. 0-11 are the keypad's keys: a held key's cell is 1, 0 once released.
GARAGE_KEY0 = 0
GARAGE_KEY1 = 1
GARAGE_KEY2 = 2
GARAGE_KEY3 = 3
GARAGE_KEY4 = 4
GARAGE_KEY5 = 5
GARAGE_KEY6 = 6
GARAGE_KEY7 = 7
GARAGE_KEY8 = 8
GARAGE_KEY9 = 9
GARAGE_KEY_HASH = 10            # TR: "#" tuşu                     EN: the "#" key
GARAGE_KEY_X = 11               # TR: "X" tuşu                     EN: the "X" key
GARAGE_DOOR_MOTOR = 12          # TR: kapı motoru (aşağıdaki değerler)  EN: door motor (values below)
GARAGE_LAMP = 13                # TR: tavan lambası, 1 açık        EN: ceiling lamp, 1 on
GARAGE_WARNING_RED = 14         # TR: uyarı ışığının rengi 0..255  EN: warning light colour 0..255
GARAGE_WARNING_GREEN = 15
GARAGE_WARNING_BLUE = 16
GARAGE_WARNING_SWITCH = 17      # TR: uyarı ışığı, 1 açık          EN: warning light, 1 on
GARAGE_DOOR_CLOSED_PERCENT = 18 # TR: 100 kapalı ... 0 tam açık    EN: 100 closed ... 0 fully open
GARAGE_DOOR_STOP = 0
GARAGE_DOOR_OPEN = 1
GARAGE_DOOR_CLOSE = 2

# TR: Asansör. Her kat dokuz hücre kullanır: n. katınkiler 9 * (n - 1)'den başlar
#     (bkz. elevator_floor_slot). Katlar 1 (alt) ile 3 (üst) arasıdır.
# EN: Elevator. Each floor uses nine cells: floor n's start at 9 * (n - 1)
#     (see elevator_floor_slot). Floors are numbered 1 (bottom) to 3 (top).
ELEVATOR_FLOOR1_UP_LIGHT = 0         # TR: yukarı yön ışığı, 1 açık     EN: up direction light, 1 on
ELEVATOR_FLOOR1_DOWN_LIGHT = 1       # TR: aşağı yön ışığı, 1 açık      EN: down direction light, 1 on
ELEVATOR_FLOOR1_CABIN_HERE = 2       # TR: kabin bu katta, 1 ya da 0    EN: the cabin is at this floor
ELEVATOR_FLOOR1_DOOR_NOT_CLOSED = 3  # TR: kat kapısı kapalı değil      EN: the landing door is not closed
ELEVATOR_FLOOR1_UP_CALL = 4          # TR: yukarı çağrı düğmesi basılı  EN: hall up button held
ELEVATOR_FLOOR1_DOWN_CALL = 5        # TR: aşağı çağrı düğmesi basılı   EN: hall down button held
ELEVATOR_FLOOR1_UP_CALL_LAMP = 6     # TR: yukarı düğmesinin lambası    EN: lamp of the up button
ELEVATOR_FLOOR1_DOWN_CALL_LAMP = 7   # TR: aşağı düğmesinin lambası     EN: lamp of the down button
ELEVATOR_FLOOR1_DOOR_MOTOR = 8       # TR: kat kapısı motoru            EN: landing door motor
ELEVATOR_FLOOR2_UP_LIGHT = 9
ELEVATOR_FLOOR2_DOWN_LIGHT = 10
ELEVATOR_FLOOR2_CABIN_HERE = 11
ELEVATOR_FLOOR2_DOOR_NOT_CLOSED = 12
ELEVATOR_FLOOR2_UP_CALL = 13
ELEVATOR_FLOOR2_DOWN_CALL = 14
ELEVATOR_FLOOR2_UP_CALL_LAMP = 15
ELEVATOR_FLOOR2_DOWN_CALL_LAMP = 16
ELEVATOR_FLOOR2_DOOR_MOTOR = 17
ELEVATOR_FLOOR3_UP_LIGHT = 18
ELEVATOR_FLOOR3_DOWN_LIGHT = 19
ELEVATOR_FLOOR3_CABIN_HERE = 20
ELEVATOR_FLOOR3_DOOR_NOT_CLOSED = 21
ELEVATOR_FLOOR3_UP_CALL = 22
ELEVATOR_FLOOR3_DOWN_CALL = 23
ELEVATOR_FLOOR3_UP_CALL_LAMP = 24
ELEVATOR_FLOOR3_DOWN_CALL_LAMP = 25
ELEVATOR_FLOOR3_DOOR_MOTOR = 26
ELEVATOR_CABIN_MOTOR = 27            # TR: kabin motoru                 EN: cabin motor
ELEVATOR_ERROR_SIGNAL = 28           # TR: uç durdurucuya çarpıldı      EN: an end stop was hit
ELEVATOR_CABIN_BUTTON3 = 29          # TR: kabindeki "3" düğmesi basılı EN: cabin button "3" held
ELEVATOR_CABIN_BUTTON2 = 30
ELEVATOR_CABIN_BUTTON1 = 31
ELEVATOR_CABIN_BUTTON3_LAMP = 32     # TR: "3" düğmesinin lambası       EN: lamp of cabin button "3"
ELEVATOR_CABIN_BUTTON2_LAMP = 33
ELEVATOR_CABIN_BUTTON1_LAMP = 34
ELEVATOR_CABIN_DISPLAY = 35          # TR: kabin göstergesi, bir sayı   EN: cabin display, a number
ELEVATOR_FLOOR1_DOOR_FULLY_OPEN = 36 # TR: kat kapısı tam açık          EN: landing door fully open
ELEVATOR_FLOOR2_DOOR_FULLY_OPEN = 37
ELEVATOR_FLOOR3_DOOR_FULLY_OPEN = 38
ELEVATOR_CABIN_STOP = 0              # TR: kabin motoru değerleri       EN: cabin motor values
ELEVATOR_CABIN_UP = 1
ELEVATOR_CABIN_DOWN = 2
ELEVATOR_DOOR_STOP = 0               # TR: kapı motoru değerleri        EN: door motor values
ELEVATOR_DOOR_OPEN = 1
ELEVATOR_DOOR_CLOSE = 2
ELEVATOR_FLOOR_COUNT = 3

# TR: Sürücüsüz araç. 0-180 lidar ışınlarıdır: k. ışın aracın sağından saat yönünün tersine
#     2k derece bakar (0 sağ, 45 ileri, 90 sol, 135 geri); değer, ilk çizgiye olan uzaklık
#     (1..100) ya da hiçbir şey görülmediyse 0'dır.
# EN: Self-driving car. 0-180 are the lidar rays: ray k looks 2k degrees counter-clockwise
#     from the car's right (0 right, 45 ahead, 90 left, 135 behind); its value is the
#     distance to the first line (1..100), or 0 when nothing was seen.
SELF_DRIVING_LIDAR_FIRST = 0
SELF_DRIVING_LIDAR_SLOT_COUNT = 181
SELF_DRIVING_LIDAR_RANGE = 100
SELF_DRIVING_LIDAR_NOTHING_SEEN = 0
SELF_DRIVING_LIDAR_RIGHT_RAY = 0
SELF_DRIVING_LIDAR_AHEAD_RAY = 45
SELF_DRIVING_LIDAR_LEFT_RAY = 90
SELF_DRIVING_LIDAR_BEHIND_RAY = 135
SELF_DRIVING_DRIVE = 181             # TR: sürüş: 1 ileri, -1 geri, 0 dur  EN: drive: 1 forward, -1 back, 0 stop
SELF_DRIVING_DRIVE_STOP = 0
SELF_DRIVING_DRIVE_FORWARD = 1
SELF_DRIVING_DRIVE_BACKWARD = -1
SELF_DRIVING_STEERING = 182          # TR: direksiyon açısı, + sola        EN: steering angle, + turns left
SELF_DRIVING_STEERING_MIN = -60
SELF_DRIVING_STEERING_MAX = 60
SELF_DRIVING_COLLISION = 183         # TR: çarpışma durdurdu, 1            EN: the collision guard stopped it, 1


# TR: "from corvane import *" ile gelen adlar: sabitler, Simulation, sleep ve
#     elevator_floor_slot; open değil, Python'un kendi open işlevi gizlenmesin diye.
# EN: The names "from corvane import *" brings: the constants, Simulation, sleep and
#     elevator_floor_slot; not open, so Python's own open stays as it is.
__all__ = [name for name in dir() if name.isupper() and not name.startswith("_")] + [
    "Simulation", "sleep", "elevator_floor_slot"]

# TR: Açık bloklar; program bitince hâlâ açık olanlar kapatılır.
# EN: The open blocks; those still open when the program ends are closed then.
_open_simulations = weakref.WeakSet()


class Simulation:
    """TR: Açık bir blok. Hücre numaraları 0..255'tir.
    EN: An open block. Cell numbers are 0..255."""

    def __init__(self, memory):
        self._memory = memory
        # TR: Her hücre tek bir hizalı 32 bitlik okuma ya da yazmayla erişilir; simülasyon da
        #     hücrelere böyle erişir, bu yüzden hiçbir değer yarım okunmaz.
        # EN: Each cell is accessed with one aligned 32-bit read or write; the simulation
        #     accesses them the same way, so no value is ever read half-written.
        self._cells = memory.buf.cast("i")
        _open_simulations.add(self)

    def read(self, slot):
        """TR: Bir hücreyi okur.  EN: Reads a cell."""
        return self._cells[_checked(slot)]

    def write(self, slot, value):
        """TR: Bir hücreye yazar; değer 32 bite sığacak şekilde sarılır (C'deki gibi).
        EN: Writes a cell; the value is wrapped to 32 bits (as in C)."""
        self._cells[_checked(slot)] = (int(value) + 2**31) % 2**32 - 2**31

    def close(self):
        """TR: Bloğu bırakır (blok simülasyon için yerinde kalır).
        EN: Lets go of the block (it stays in place for the simulation)."""
        if self._cells is not None:
            self._cells.release()
            self._cells = None
            self._memory.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


def open(name):
    """TR: Bir simülasyonun bloğunu adıyla açar; blok henüz yoksa oluşturur (simülasyon sonra
    açılınca aynı bloğu kullanır).
    EN: Opens a simulation's block by its name, creating it if it does not exist yet (the
    simulation uses the same block when it starts later)."""
    for _ in range(100):
        try:
            memory = _attach(name)
        except (FileExistsError, ValueError):
            # TR: Başka bir program bloğu tam şu anda oluşturuyor; az sonra yeniden dene.
            # EN: Another program is creating the block right now; try again shortly.
            time.sleep(0.01)
            continue
        if memory.size < CORVANE_BLOCK_SIZE:
            memory.close()
            raise OSError("'%s' bloğu çok küçük. / The block '%s' is too small." % (name, name))
        return Simulation(memory)
    raise OSError("'%s' bloğu açılamadı. / The block '%s' could not be opened." % (name, name))


@atexit.register
def _close_at_exit():
    """TR: close() çağrılmamış blokları bırakır. Python kapanırken görünümü açık bir blok,
    bir programın çöktüğünü sandıran "BufferError: cannot close exported pointers exist"
    iletisini yazardı.
    EN: Lets go of the blocks nobody closed. A block whose view is still open while Python
    shuts down would print "BufferError: cannot close exported pointers exist", which reads
    as if the program had crashed."""
    for simulation in list(_open_simulations):
        simulation.close()


def sleep(milliseconds):
    """TR: Verilen milisaniye kadar bekler.  EN: Waits the given number of milliseconds."""
    if milliseconds > 0:
        time.sleep(milliseconds / 1000)


def elevator_floor_slot(floor, floor1_slot):
    """TR: Asansörde n. katın bir hücresi: kat numarasını (1..3) ve 1. katın hücresini verin.
    EN: A cell of floor n in the elevator: give the floor (1..3) and floor 1's cell.

    elevator_floor_slot(2, ELEVATOR_FLOOR1_UP_CALL) == ELEVATOR_FLOOR2_UP_CALL"""
    return 9 * (floor - 1) + floor1_slot


def _checked(slot):
    if not 0 <= slot < CORVANE_SLOT_COUNT:
        raise IndexError("Hücre numarası 0..255 olmalı: %r / A cell number must be 0..255: %r" % (slot, slot))
    return slot


def _attach(name):
    """TR: Var olan bloğu açar, yoksa oluşturur.  EN: Opens the existing block, or creates it."""
    try:
        memory = _shared_memory(name, create=False)
    except FileNotFoundError:
        memory = _shared_memory(name, create=True)
    return memory


def _shared_memory(name, create):
    size = CORVANE_BLOCK_SIZE if create else 0
    if sys.version_info >= (3, 13):
        # TR: track=False: program bitince Python bloğu silmesin.
        # EN: track=False: Python must not remove the block when the program ends.
        return shared_memory.SharedMemory(name=name, create=create, size=size, track=False)
    memory = shared_memory.SharedMemory(name=name, create=create, size=size)
    if sys.platform != "win32":
        # TR: Eski Python sürümleri bloğu bir kayıt listesine ekler ve program bitince siler;
        #     simülasyonun bloğu kaybolmasın diye listeden çıkarılır.
        # EN: Older Python versions put the block on a list and remove it when the program
        #     ends; it is taken off that list so the simulation keeps its block.
        from multiprocessing import resource_tracker
        resource_tracker.unregister(memory._name, "shared_memory")
    return memory
