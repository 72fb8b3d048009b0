"""self_driving.py — Sürücüsüz araç örneği / Self-driving car example

TR: Aracı şeridin ortasında sürer: lidarla sol öndeki ve sağ öndeki çizgilere olan
    uzaklıkları karşılaştırır ve boşluğun daha çok olduğu yana döner. Çarpışma koruması
    aracı durdurursa biraz geri gidip yeniden dener.
EN: Drives the car along the middle of the lane: compares the lidar's distances to the
    lines ahead-left and ahead-right and turns towards the side with more room. If the
    collision guard stops the car, it backs up a little and tries again.

    python3 self_driving.py
"""

import corvane

POLL_MS = 20
# TR: Uzaklık farkının kaç katı kadar direksiyon kırılır.
# EN: How many degrees of steering each unit of difference gives.
GAIN = 2
BACKUP_ROUNDS = 25


def distance(car, ray):
    """TR: Bir ışının uzaklığı; hiçbir şey görmeyen ışın (0) en uzak sayılır.
    EN: One ray's distance; a ray that sees nothing (0) counts as the farthest."""
    value = car.read(corvane.SELF_DRIVING_LIDAR_FIRST + ray)
    return corvane.SELF_DRIVING_LIDAR_RANGE if value == corvane.SELF_DRIVING_LIDAR_NOTHING_SEEN else value


def nearest(car, first_ray, last_ray):
    """TR: Bir ışın aralığındaki en yakın çizgi.  EN: The nearest line within a range of rays."""
    return min(distance(car, ray) for ray in range(first_ray, last_ray + 1))


def run(car):
    backing_up = 0
    print("Araç şeridi izliyor. / The car is following the lane.", flush=True)

    while True:
        # TR: Işın 45 tam ileri, 90 sol, 0 sağ; her ışın 2 derece.
        # EN: Ray 45 is straight ahead, 90 left, 0 right; each ray is 2 degrees.
        left = nearest(car, 55, 80)
        right = nearest(car, 10, 35)
        steering = max(corvane.SELF_DRIVING_STEERING_MIN, min(corvane.SELF_DRIVING_STEERING_MAX, GAIN * (left - right)))

        if car.read(corvane.SELF_DRIVING_COLLISION) == 1 and backing_up == 0:
            backing_up = BACKUP_ROUNDS
        if backing_up > 0:
            # TR: Geri giderken direksiyonu ters kır, burun boşluğa dönsün.
            # EN: Backing up, steer the other way so the nose turns towards the open side.
            car.write(corvane.SELF_DRIVING_STEERING, -steering)
            car.write(corvane.SELF_DRIVING_DRIVE, corvane.SELF_DRIVING_DRIVE_BACKWARD)
            backing_up -= 1
        else:
            car.write(corvane.SELF_DRIVING_STEERING, steering)
            car.write(corvane.SELF_DRIVING_DRIVE, corvane.SELF_DRIVING_DRIVE_FORWARD)
        corvane.sleep(POLL_MS)


if __name__ == "__main__":
    try:
        # TR: "with" bloğu, program nasıl biterse bitsin (Ctrl+C dahil) bloğu bırakır.
        # EN: The "with" block lets go of the block however the program ends (Ctrl+C too).
        with corvane.open(corvane.SELF_DRIVING_BLOCK) as car:
            run(car)
    except KeyboardInterrupt:
        pass
