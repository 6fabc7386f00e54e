#include "input/beep.h"

#include <QApplication>

namespace kta {

namespace {
int given = 0;
BeepCount* counting = nullptr;
} // namespace

void beep()
{
    ++given;
    for (BeepCount* c = counting; c; c = c->outer_)
        ++c->heard_;
    QApplication::beep();
}

int beepsGiven() { return given; }

BeepCount::BeepCount() : outer_(counting)
{
    counting = this;
}

BeepCount::~BeepCount()
{
    counting = outer_;
}

} // namespace kta
