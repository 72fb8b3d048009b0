"""garage.py — Garaj örneği / Garage example

TR: Tuş takımında 1-2-3-# yazılınca garaj kapısını açar ve kapı hareket ederken uyarı
    ışığını yakıp söndürür. Yanlış şifrede ışık kırmızı yanıp söner; X kapıyı kapatır.
EN: Opens the garage door when 1-2-3-# is typed on the keypad and flashes the warning
    light while the door moves. A wrong code blinks the light red; X closes the door.

    python3 garage.py
"""

import corvane

CODE = "123"
POLL_MS = 20
FLASH_MS = 250


def held_key(garage):
    """TR: Şu anda basılı tuş: "0".."9", "#", "X" ya da hiçbiri için None.
    EN: The key held right now: "0".."9", "#", "X", or None for none."""
    for digit in range(10):
        if garage.read(corvane.GARAGE_KEY0 + digit) == 1:
            return str(digit)
    if garage.read(corvane.GARAGE_KEY_HASH) == 1:
        return "#"
    if garage.read(corvane.GARAGE_KEY_X) == 1:
        return "X"
    return None


def set_light_colour(garage, red, green, blue):
    garage.write(corvane.GARAGE_WARNING_RED, red)
    garage.write(corvane.GARAGE_WARNING_GREEN, green)
    garage.write(corvane.GARAGE_WARNING_BLUE, blue)


def run(garage):
    typed = ""          # TR: # öncesi yazılanlar  EN: what was typed before #
    previous = None     # TR: önceki turda basılı tuş  EN: the key held in the previous round
    motor = corvane.GARAGE_DOOR_STOP
    wrong_blinks = 0    # TR: yanlış şifre için kalan yanıp sönmeler  EN: blinks left for a wrong code
    elapsed = 0
    print("Şifreyi yazın (1-2-3-#). / Type the code (1-2-3-#).", flush=True)

    while True:
        key = held_key(garage)
        percent = garage.read(corvane.GARAGE_DOOR_CLOSED_PERCENT)

        # TR: Bir tuş yeni basıldıysa (önceki turda basılı değildi) onu işle.
        # EN: Handle a key only when it has just been pressed (not held in the last round).
        if key is not None and key != previous:
            if key == "#":
                if typed == CODE:
                    print("Şifre doğru, kapı açılıyor. / Code correct, opening the door.", flush=True)
                    motor = corvane.GARAGE_DOOR_OPEN
                else:
                    print("Yanlış şifre. / Wrong code.", flush=True)
                    wrong_blinks = 6
                typed = ""
            elif key == "X":
                print("Kapı kapanıyor. / Closing the door.", flush=True)
                motor = corvane.GARAGE_DOOR_CLOSE
                typed = ""
            else:
                typed = (typed + key)[-8:]
            garage.write(corvane.GARAGE_DOOR_MOTOR, motor)
        previous = key

        # TR: Kapı ucuna varınca motoru durdur.  EN: Stop the motor once the door is at its end.
        if (motor == corvane.GARAGE_DOOR_OPEN and percent == 0) or (motor == corvane.GARAGE_DOOR_CLOSE and percent == 100):
            motor = corvane.GARAGE_DOOR_STOP
            garage.write(corvane.GARAGE_DOOR_MOTOR, motor)

        # TR: Kapı hareket ederken turuncu, yanlış şifrede kırmızı yanıp sön.
        # EN: Flash amber while the door moves, red after a wrong code.
        if elapsed >= FLASH_MS:
            elapsed = 0
            if motor != corvane.GARAGE_DOOR_STOP:
                set_light_colour(garage, 255, 160, 0)
                garage.write(corvane.GARAGE_WARNING_SWITCH, 1 - garage.read(corvane.GARAGE_WARNING_SWITCH) % 2)
            elif wrong_blinks > 0:
                set_light_colour(garage, 255, 0, 0)
                garage.write(corvane.GARAGE_WARNING_SWITCH, wrong_blinks % 2)
                wrong_blinks -= 1
            else:
                garage.write(corvane.GARAGE_WARNING_SWITCH, 0)

        corvane.sleep(POLL_MS)
        elapsed += POLL_MS


if __name__ == "__main__":
    try:
        # TR: "with" bloğu, program nasıl biterse bitsin (Ctrl+C dahil) bloğu bırakır.
        # EN: The "with" block lets go of the block however the program ends (Ctrl+C too).
        with corvane.open(corvane.GARAGE_BLOCK) as garage:
            run(garage)
    except KeyboardInterrupt:
        pass
