#include "simulations/kit/shell/sim_speed.h"

#include <QLocale>

namespace corvane {

QString speedLabel(double speed) {
    // The shortest form that reads back as the same number: 1 stays "1", 0.25 stays "0.25".
    // Always with a dot, as the learner sees the factors in the course material.
    return QString::number(speed, 'g', QLocale::FloatingPointShortest) + QChar(0x00D7);
}

}  // namespace corvane
