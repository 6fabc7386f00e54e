#include "app/beep.h"

#include <QApplication>

namespace kta {

namespace {
BeepCount* counting = nullptr;
}

void beep()
{
    for (BeepCount* c = counting; c; c = c->outer_)
        ++c->heard_;
    QApplication::beep();
}

BeepCount::BeepCount() : outer_(counting)
{
    counting = this;
}

BeepCount::~BeepCount()
{
    counting = outer_;
}

} // namespace kta
