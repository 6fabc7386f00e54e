#pragma once
// The progress bar (PnCent) of the order-of-passage windows: hidden until a long command runs,
// keeping its room while hidden so that the window does not jump.

#include <QProgressBar>
#include <QSizePolicy>

namespace kta {

inline QProgressBar* hiddenProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("PnCent"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    QSizePolicy keep = bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep);
    bar->hide();
    return bar;
}

// Shows the share done at once, while the command still runs; the whole hides the bar.
inline void showProgress(QProgressBar* bar, int percent)
{
    if (percent >= 100) {
        bar->hide();
        return;
    }
    bar->show();
    bar->setValue(percent);
    bar->repaint();
}

} // namespace kta
