/*
 * room.c — Oda örneği / Room example
 *
 * TR: Odayı 22 °C'de tutar: sıcaklık 22'nin üstündeyken klimayı açar, 22 ya da altındayken
 *     kapatır. Gündüz perdeyi açar, akşam kapatır ve lambayı yakar.
 * EN: Keeps the room at 22 °C: switches the air conditioner on above 22 and off at 22 or
 *     below. Opens the curtain by day, closes it in the evening and switches the lamp on.
 *
 *   gcc room.c -o room && ./room
 */
/* TR: corvane.h önce gelir.  EN: corvane.h comes first. */
#include "corvane.h"

#include <stdio.h>

#define TARGET_CELSIUS 22
/* TR: İki eşik: ışık ikisinin arasında gidip gelirken perde durmadan açılıp kapanmasın.
 * EN: Two thresholds, so the curtain does not keep opening and closing while the light
 *     hovers around one value. */
#define DAY_LUX 350
#define NIGHT_LUX 250
#define POLL_MS 50

int main(void) {
    corvane_sim *room = corvane_open(ROOM_BLOCK);
    int day = -1; /* TR: henüz bilinmiyor  EN: not known yet */

#ifdef _WIN32
    /* TR: Windows konsolu Türkçe harfleri doğru göstersin (UTF-8).
     * EN: So the Windows console shows the Turkish letters correctly (UTF-8). */
    SetConsoleOutputCP(CP_UTF8);
#endif

    if (room == NULL) {
        fprintf(stderr, "Oda bloğu açılamadı. / The room block could not be opened.\n");
        return 1;
    }
    printf("Oda 22 °C'de tutuluyor. / Keeping the room at 22 °C.\n");
    fflush(stdout);

    for (;;) {
        int celsius = corvane_read(room, ROOM_TEMPERATURE);
        int lux = corvane_read(room, ROOM_DAYLIGHT);
        int now_day = day;

        /* TR: Oda ısınmaya ya da soğumaya ancak bir saniye sonra başlar; sıcaklık bu yüzden
         *     22 ile 23 arasında gidip gelir.
         * EN: The room only starts to warm or cool a second after the switch, so the
         *     temperature swings between 22 and 23. */
        corvane_write(room, ROOM_AIR_CONDITIONER, celsius > TARGET_CELSIUS ? ROOM_SWITCH_ON : 0);

        if (lux >= DAY_LUX) {
            now_day = 1;
        } else if (lux <= NIGHT_LUX) {
            now_day = 0;
        } else if (day == -1) {
            now_day = lux >= (DAY_LUX + NIGHT_LUX) / 2;
        }
        /* TR: Perde komutu yalnızca değişince yazılır; perde ucuna varınca oda onu 0 yapar.
         * EN: The curtain command is written only on a change; the room sets it back to 0
         *     when the curtain reaches its end. */
        if (now_day != day) {
            day = now_day;
            corvane_write(room, ROOM_CURTAIN_MOTOR, day ? ROOM_CURTAIN_UP : ROOM_CURTAIN_DOWN);
            corvane_write(room, ROOM_LAMP, day ? 0 : ROOM_SWITCH_ON);
            printf(day ? "Gündüz: perde açılıyor. / Day: opening the curtain.\n"
                       : "Akşam: perde kapanıyor, lamba yanıyor. / Evening: closing the curtain, lamp on.\n");
            fflush(stdout);
        }
        corvane_sleep(POLL_MS);
    }
}
