/*
 * Counts each beep, then asks Qt for the system's.
 */
#include "app/beep.h"

#include <QApplication>

namespace kta {

namespace {
int given = 0;
}

void beep()
{
    ++given;
    QApplication::beep();
}

int beepsGiven() { return given; }

} // namespace kta
