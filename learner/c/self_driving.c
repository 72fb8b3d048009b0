/*
 * self_driving.c — Sürücüsüz araç örneği / Self-driving car example
 *
 * TR: Aracı şeridin ortasında sürer: lidarla sol öndeki ve sağ öndeki çizgilere olan
 *     uzaklıkları karşılaştırır ve boşluğun daha çok olduğu yana döner. Çarpışma koruması
 *     aracı durdurursa biraz geri gidip yeniden dener.
 * EN: Drives the car along the middle of the lane: compares the lidar's distances to the
 *     lines ahead-left and ahead-right and turns towards the side with more room. If the
 *     collision guard stops the car, it backs up a little and tries again.
 *
 *   gcc self_driving.c -o self_driving && ./self_driving
 */
/* TR: corvane.h önce gelir.  EN: corvane.h comes first. */
#include "corvane.h"

#include <stdio.h>

#define POLL_MS 20
/* TR: Uzaklık farkının kaç katı kadar direksiyon kırılır.
 * EN: How many degrees of steering each unit of difference gives. */
#define GAIN 2
#define BACKUP_ROUNDS 25

/* TR: Bir ışının uzaklığı; hiçbir şey görmeyen ışın (0) en uzak sayılır.
 * EN: One ray's distance; a ray that sees nothing (0) counts as the farthest. */
static int distance(const corvane_sim *car, int ray) {
    int value = corvane_read(car, SELF_DRIVING_LIDAR_FIRST + ray);
    return value == SELF_DRIVING_LIDAR_NOTHING_SEEN ? SELF_DRIVING_LIDAR_RANGE : value;
}

/* TR: Bir ışın aralığındaki en yakın çizgi.  EN: The nearest line within a range of rays. */
static int nearest(const corvane_sim *car, int first_ray, int last_ray) {
    int ray, best = SELF_DRIVING_LIDAR_RANGE;
    for (ray = first_ray; ray <= last_ray; ++ray) {
        int d = distance(car, ray);
        if (d < best) best = d;
    }
    return best;
}

static int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

/* TR: Bir tur: direksiyonu ayarla ve sür.  EN: One round: set the steering and drive. */
static void drive_round(corvane_sim *car, int *backing_up) {
    /* TR: Işın 45 tam ileri, 90 sol, 0 sağ; her ışın 2 derece.
     * EN: Ray 45 is straight ahead, 90 left, 0 right; each ray is 2 degrees. */
    int left = nearest(car, 55, 80);
    int right = nearest(car, 10, 35);
    int steering = clamp(GAIN * (left - right), SELF_DRIVING_STEERING_MIN, SELF_DRIVING_STEERING_MAX);

    if (corvane_read(car, SELF_DRIVING_COLLISION) == 1 && *backing_up == 0) *backing_up = BACKUP_ROUNDS;
    if (*backing_up > 0) {
        /* TR: Geri giderken direksiyonu ters kır, burun boşluğa dönsün.
         * EN: Backing up, steer the other way so the nose turns towards the open side. */
        corvane_write(car, SELF_DRIVING_STEERING, -steering);
        corvane_write(car, SELF_DRIVING_DRIVE, SELF_DRIVING_DRIVE_BACKWARD);
        --*backing_up;
        return;
    }
    corvane_write(car, SELF_DRIVING_STEERING, steering);
    corvane_write(car, SELF_DRIVING_DRIVE, SELF_DRIVING_DRIVE_FORWARD);
}

int main(void) {
    corvane_sim *car = corvane_open(SELF_DRIVING_BLOCK);
    int backing_up = 0;

#ifdef _WIN32
    /* TR: Windows konsolu Türkçe harfleri doğru göstersin (UTF-8).
     * EN: So the Windows console shows the Turkish letters correctly (UTF-8). */
    SetConsoleOutputCP(CP_UTF8);
#endif

    if (car == NULL) {
        fprintf(stderr, "Araç bloğu açılamadı. / The car's block could not be opened.\n");
        return 1;
    }
    printf("Araç şeridi izliyor. / The car is following the lane.\n");
    fflush(stdout);
    for (;;) {
        drive_round(car, &backing_up);
        corvane_sleep(POLL_MS);
    }
}
