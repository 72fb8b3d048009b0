"""elevator.py — Asansör örneği / Elevator example

TR: Kat çağrılarını (yukarı/aşağı düğmeleri) ve kabin düğmelerini toplar, kabini en yakın
    istenen kata götürür, kapıyı açar, bekler ve kapatır. İstek lambalarını, yön
    ışıklarını ve kabin göstergesini günceller.
EN: Collects the hall calls (up/down buttons) and the cabin buttons, takes the cabin to the
    nearest requested floor, opens the door, waits and closes it. Keeps the request lamps,
    the direction lights and the cabin display up to date.

    python3 elevator.py
"""

import corvane
from corvane import elevator_floor_slot as floor_slot

# TR: Kabin ya da bir kapı hareket ederken her milisaniyede bir bakılır: asansör her 16 ms'de
#     bir adım atar ve bir motor, ucuna vardığı adımdan sonraki adımdan önce durmazsa hata
#     sinyali başlar. Beklerken 10 ms'de bir bakmak yeter.
# EN: While the cabin or a door moves the program looks every millisecond: the elevator takes a
#     step every 16 ms, and a motor not stopped before the step after the one that reached its
#     end starts the error signal. While waiting, a look every 10 ms is enough.
FAST_POLL_MS = 1
POLL_MS = 10
DOOR_WAIT_MS = 2000
FLOORS = range(1, corvane.ELEVATOR_FLOOR_COUNT + 1)

CABIN_BUTTONS = {1: corvane.ELEVATOR_CABIN_BUTTON1, 2: corvane.ELEVATOR_CABIN_BUTTON2, 3: corvane.ELEVATOR_CABIN_BUTTON3}
CABIN_LAMPS = {1: corvane.ELEVATOR_CABIN_BUTTON1_LAMP, 2: corvane.ELEVATOR_CABIN_BUTTON2_LAMP,
               3: corvane.ELEVATOR_CABIN_BUTTON3_LAMP}
FULLY_OPEN = {1: corvane.ELEVATOR_FLOOR1_DOOR_FULLY_OPEN, 2: corvane.ELEVATOR_FLOOR2_DOOR_FULLY_OPEN,
              3: corvane.ELEVATOR_FLOOR3_DOOR_FULLY_OPEN}


def cabin_floor(elevator):
    """TR: Kabin hangi katta (arada ise 0).  EN: The floor the cabin is at (0 between floors)."""
    for floor in FLOORS:
        if elevator.read(floor_slot(floor, corvane.ELEVATOR_FLOOR1_CABIN_HERE)) == 1:
            return floor
    return 0


def collect_calls(elevator, requested):
    """TR: Basılan düğmeleri isteklere ekler ve lambalarını yakar.
    EN: Adds pressed buttons to the requests and lights their lamps."""
    for floor in FLOORS:
        for call, lamp in ((corvane.ELEVATOR_FLOOR1_UP_CALL, corvane.ELEVATOR_FLOOR1_UP_CALL_LAMP),
                           (corvane.ELEVATOR_FLOOR1_DOWN_CALL, corvane.ELEVATOR_FLOOR1_DOWN_CALL_LAMP)):
            if elevator.read(floor_slot(floor, call)) == 1:
                requested.add(floor)
                elevator.write(floor_slot(floor, lamp), 1)
        if elevator.read(CABIN_BUTTONS[floor]) == 1:
            requested.add(floor)
            elevator.write(CABIN_LAMPS[floor], 1)


def serve(elevator, requested, floor):
    """TR: Kapısı açılan katın isteği karşılandı: lambaları söndür.
    EN: The floor whose door opens has been served: put its lamps out."""
    requested.discard(floor)
    elevator.write(floor_slot(floor, corvane.ELEVATOR_FLOOR1_UP_CALL_LAMP), 0)
    elevator.write(floor_slot(floor, corvane.ELEVATOR_FLOOR1_DOWN_CALL_LAMP), 0)
    elevator.write(CABIN_LAMPS[floor], 0)


def show_direction(elevator, command):
    """TR: Her kattaki yön ışıklarını kabinin gidişine göre yakar.
    EN: Lights the direction arrows on every floor as the cabin travels."""
    for floor in FLOORS:
        elevator.write(floor_slot(floor, corvane.ELEVATOR_FLOOR1_UP_LIGHT), int(command == corvane.ELEVATOR_CABIN_UP))
        elevator.write(floor_slot(floor, corvane.ELEVATOR_FLOOR1_DOWN_LIGHT), int(command == corvane.ELEVATOR_CABIN_DOWN))


def run(elevator):
    requested = set()
    state = "idle"
    target = 0
    command = corvane.ELEVATOR_CABIN_STOP
    waited = 0
    print("Asansör çağrıları bekleniyor. / Waiting for elevator calls.", flush=True)

    while True:
        here = cabin_floor(elevator)
        collect_calls(elevator, requested)
        if here:
            elevator.write(corvane.ELEVATOR_CABIN_DISPLAY, here)

        if state == "idle":
            # TR: En yakın istenen kat.  EN: The nearest requested floor.
            target = min(requested, key=lambda floor: abs(floor - here)) if here and requested else 0
            if target and target == here:
                state = "opening"
            elif target:
                command = corvane.ELEVATOR_CABIN_UP if target > here else corvane.ELEVATOR_CABIN_DOWN
                show_direction(elevator, command)
                state = "moving"
        elif state == "moving":
            # TR: Komut her turda yeniden yazılır: simülasyon yeniden başlatılsa da kabin yola
            #     devam eder. Hedef kata varınca dur.
            # EN: The command is written again every round, so the cabin carries on even after
            #     the simulation restarts. Stop on arriving at the target floor.
            if here and here != target:
                command = corvane.ELEVATOR_CABIN_UP if target > here else corvane.ELEVATOR_CABIN_DOWN
            elevator.write(corvane.ELEVATOR_CABIN_MOTOR, command)
            if here == target:
                elevator.write(corvane.ELEVATOR_CABIN_MOTOR, corvane.ELEVATOR_CABIN_STOP)
                show_direction(elevator, corvane.ELEVATOR_CABIN_STOP)
                state = "opening"
        elif state == "opening":
            door = floor_slot(here, corvane.ELEVATOR_FLOOR1_DOOR_MOTOR)
            elevator.write(door, corvane.ELEVATOR_DOOR_OPEN)
            if elevator.read(FULLY_OPEN[here]) == 1:
                elevator.write(door, corvane.ELEVATOR_DOOR_STOP)
                serve(elevator, requested, here)
                waited = 0
                state = "waiting"
        elif state == "waiting":
            # TR: Kapı açıkken gelen aynı kat çağrısı beklemeyi uzatır.
            # EN: A call for this floor while the door is open keeps it open longer.
            if here in requested:
                serve(elevator, requested, here)
                waited = 0
            waited += POLL_MS
            if waited >= DOOR_WAIT_MS:
                state = "closing"
        elif state == "closing":
            door = floor_slot(here, corvane.ELEVATOR_FLOOR1_DOOR_MOTOR)
            elevator.write(door, corvane.ELEVATOR_DOOR_CLOSE)
            if elevator.read(floor_slot(here, corvane.ELEVATOR_FLOOR1_DOOR_NOT_CLOSED)) == 0:
                elevator.write(door, corvane.ELEVATOR_DOOR_STOP)
                state = "idle"
        corvane.sleep(POLL_MS if state in ("idle", "waiting") else FAST_POLL_MS)


if __name__ == "__main__":
    try:
        # TR: "with" bloğu, program nasıl biterse bitsin (Ctrl+C dahil) bloğu bırakır.
        # EN: The "with" block lets go of the block however the program ends (Ctrl+C too).
        with corvane.open(corvane.ELEVATOR_BLOCK) as elevator:
            run(elevator)
    except KeyboardInterrupt:
        pass
