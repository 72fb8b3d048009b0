"""room.py — Oda örneği / Room example

TR: Odayı 22 °C'de tutar: sıcaklık 22'nin üstündeyken klimayı açar, 22 ya da altındayken
    kapatır. Gündüz perdeyi açar, akşam kapatır ve lambayı yakar.
EN: Keeps the room at 22 °C: switches the air conditioner on above 22 and off at 22 or
    below. Opens the curtain by day, closes it in the evening and switches the lamp on.

    python3 room.py
"""

import corvane

TARGET_CELSIUS = 22
# TR: İki eşik: ışık ikisinin arasında gidip gelirken perde durmadan açılıp kapanmasın.
# EN: Two thresholds, so the curtain does not keep opening and closing while the light
#     hovers around one value.
DAY_LUX = 350
NIGHT_LUX = 250
POLL_MS = 50


def run(room):
    day = None  # TR: henüz bilinmiyor  EN: not known yet
    print("Oda 22 °C'de tutuluyor. / Keeping the room at 22 °C.", flush=True)

    while True:
        celsius = room.read(corvane.ROOM_TEMPERATURE)
        lux = room.read(corvane.ROOM_DAYLIGHT)

        # TR: Oda ısınmaya ya da soğumaya ancak bir saniye sonra başlar; sıcaklık bu yüzden
        #     22 ile 23 arasında gidip gelir.
        # EN: The room only starts to warm or cool a second after the switch, so the
        #     temperature swings between 22 and 23.
        room.write(corvane.ROOM_AIR_CONDITIONER, corvane.ROOM_SWITCH_ON if celsius > TARGET_CELSIUS else 0)

        now_day = day
        if lux >= DAY_LUX:
            now_day = True
        elif lux <= NIGHT_LUX:
            now_day = False
        elif day is None:
            now_day = lux >= (DAY_LUX + NIGHT_LUX) / 2
        # TR: Perde komutu yalnızca değişince yazılır; perde ucuna varınca oda onu 0 yapar.
        # EN: The curtain command is written only on a change; the room sets it back to 0
        #     when the curtain reaches its end.
        if now_day != day:
            day = now_day
            room.write(corvane.ROOM_CURTAIN_MOTOR, corvane.ROOM_CURTAIN_UP if day else corvane.ROOM_CURTAIN_DOWN)
            room.write(corvane.ROOM_LAMP, 0 if day else corvane.ROOM_SWITCH_ON)
            if day:
                print("Gündüz: perde açılıyor. / Day: opening the curtain.", flush=True)
            else:
                print("Akşam: perde kapanıyor, lamba yanıyor. / Evening: closing the curtain, lamp on.", flush=True)
        corvane.sleep(POLL_MS)


if __name__ == "__main__":
    try:
        # TR: "with" bloğu, program nasıl biterse bitsin (Ctrl+C dahil) bloğu bırakır.
        # EN: The "with" block lets go of the block however the program ends (Ctrl+C too).
        with corvane.open(corvane.ROOM_BLOCK) as room:
            run(room)
    except KeyboardInterrupt:
        pass
