/*
 * garage.c — Garaj örneği / Garage example
 *
 * TR: Tuş takımında 1-2-3-# yazılınca garaj kapısını açar ve kapı hareket ederken uyarı
 *     ışığını yakıp söndürür. Yanlış şifrede ışık kırmızı yanıp söner; X kapıyı kapatır.
 * EN: Opens the garage door when 1-2-3-# is typed on the keypad and flashes the warning
 *     light while the door moves. A wrong code blinks the light red; X closes the door.
 *
 *   gcc garage.c -o garage && ./garage
 */
/* TR: corvane.h önce gelir.  EN: corvane.h comes first. */
#include "corvane.h"

#include <stdio.h>
#include <string.h>

#define CODE "123"
#define POLL_MS 20
#define FLASH_MS 250

/* TR: Uyarı ışığının rengi.  EN: The warning light's colour. */
static void set_light_colour(corvane_sim *garage, int red, int green, int blue) {
    corvane_write(garage, GARAGE_WARNING_RED, red);
    corvane_write(garage, GARAGE_WARNING_GREEN, green);
    corvane_write(garage, GARAGE_WARNING_BLUE, blue);
}

/* TR: Şu anda basılı tuş: '0'..'9', '#', 'X' ya da hiçbiri için 0.
 * EN: The key held right now: '0'..'9', '#', 'X', or 0 for none. */
static char held_key(const corvane_sim *garage) {
    int digit;
    for (digit = 0; digit <= 9; ++digit) {
        if (corvane_read(garage, GARAGE_KEY0 + digit) == 1) return (char)('0' + digit);
    }
    if (corvane_read(garage, GARAGE_KEY_HASH) == 1) return '#';
    if (corvane_read(garage, GARAGE_KEY_X) == 1) return 'X';
    return 0;
}

int main(void) {
    corvane_sim *garage = corvane_open(GARAGE_BLOCK);
    char typed[8] = "";    /* TR: # öncesi yazılanlar  EN: what was typed before # */
    char previous = 0;     /* TR: önceki turda basılı tuş  EN: the key held in the previous round */
    int motor = GARAGE_DOOR_STOP;
    int wrong_blinks = 0;  /* TR: yanlış şifre için kalan yanıp sönmeler  EN: blinks left for a wrong code */
    int elapsed = 0;

#ifdef _WIN32
    /* TR: Windows konsolu Türkçe harfleri doğru göstersin (UTF-8).
     * EN: So the Windows console shows the Turkish letters correctly (UTF-8). */
    SetConsoleOutputCP(CP_UTF8);
#endif

    if (garage == NULL) {
        fprintf(stderr, "Garaj bloğu açılamadı. / The garage block could not be opened.\n");
        return 1;
    }
    printf("Şifreyi yazın (1-2-3-#). / Type the code (1-2-3-#).\n");
    fflush(stdout);

    for (;;) {
        char key = held_key(garage);
        int percent = corvane_read(garage, GARAGE_DOOR_CLOSED_PERCENT);

        /* TR: Bir tuş yeni basıldıysa (önceki turda basılı değildi) onu işle.
         * EN: Handle a key only when it has just been pressed (not held in the last round). */
        if (key != 0 && key != previous) {
            if (key == '#') {
                if (strcmp(typed, CODE) == 0) {
                    printf("Şifre doğru, kapı açılıyor. / Code correct, opening the door.\n");
                    motor = GARAGE_DOOR_OPEN;
                } else {
                    printf("Yanlış şifre. / Wrong code.\n");
                    wrong_blinks = 6;
                }
                typed[0] = '\0';
            } else if (key == 'X') {
                printf("Kapı kapanıyor. / Closing the door.\n");
                motor = GARAGE_DOOR_CLOSE;
                typed[0] = '\0';
            } else if (strlen(typed) + 1 < sizeof typed) {
                size_t length = strlen(typed);
                typed[length] = key;
                typed[length + 1] = '\0';
            }
            fflush(stdout);
            corvane_write(garage, GARAGE_DOOR_MOTOR, motor);
        }
        previous = key;

        /* TR: Kapı ucuna varınca motoru durdur.  EN: Stop the motor once the door is at its end. */
        if ((motor == GARAGE_DOOR_OPEN && percent == 0) || (motor == GARAGE_DOOR_CLOSE && percent == 100)) {
            motor = GARAGE_DOOR_STOP;
            corvane_write(garage, GARAGE_DOOR_MOTOR, motor);
        }

        /* TR: Kapı hareket ederken turuncu, yanlış şifrede kırmızı yanıp sön.
         * EN: Flash amber while the door moves, red after a wrong code. */
        if (elapsed >= FLASH_MS) {
            elapsed = 0;
            if (motor != GARAGE_DOOR_STOP) {
                set_light_colour(garage, 255, 160, 0);
                corvane_write(garage, GARAGE_WARNING_SWITCH, !corvane_read(garage, GARAGE_WARNING_SWITCH));
            } else if (wrong_blinks > 0) {
                set_light_colour(garage, 255, 0, 0);
                corvane_write(garage, GARAGE_WARNING_SWITCH, wrong_blinks % 2);
                --wrong_blinks;
            } else {
                corvane_write(garage, GARAGE_WARNING_SWITCH, 0);
            }
        }

        corvane_sleep(POLL_MS);
        elapsed += POLL_MS;
    }
}
