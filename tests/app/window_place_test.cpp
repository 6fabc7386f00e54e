// Dialogs centre themselves across the screen and sit a third of the way down, measured with
// the size they will show at, whether their layout fixes it or they were sized by hand.

#include "app/window_place.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kta;

namespace {

enum class Sizing { FixedByLayout, FreeWithLayout, ResizedByHand };

class WindowPlaceTest : public ::testing::TestWithParam<Sizing> {};

TEST_P(WindowPlaceTest, ADialogIsPlacedByTheSizeItShowsAt)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* wide = new QLabel(QStringLiteral("A caption long enough to make the dialog wider than a fresh widget"), &dialog);
    wide->setMinimumWidth(420);
    layout->addWidget(wide);
    layout->addWidget(new QPushButton(QStringLiteral("Continue"), &dialog));
    switch (GetParam()) {
    case Sizing::FixedByLayout:
        fixDialogSize(&dialog);
        break;
    case Sizing::FreeWithLayout:
        break;
    case Sizing::ResizedByHand:
        dialog.resize(520, 260);
        break;
    }
    placeDialog(&dialog);
    const QPoint placed = dialog.pos();
    dialog.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GE(dialog.width(), 420);
    if (GetParam() == Sizing::ResizedByHand) {
        EXPECT_EQ(dialog.size(), QSize(520, 260));
    }
    EXPECT_EQ(placed.x(), (screen.width() - dialog.width()) / 2);
    EXPECT_EQ(placed.y(), (screen.height() - dialog.height()) / 3);
    dialog.close();
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPlaceTest,
                         ::testing::Values(Sizing::FixedByLayout, Sizing::FreeWithLayout, Sizing::ResizedByHand));

} // namespace
