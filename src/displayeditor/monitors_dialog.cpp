#include "displayeditor/monitors_dialog.h"

#include "app/window_place.h"
#include "common/texts.h"
#include "displayeditor/displayeditor_texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kta {

namespace {

void paint(QLabel* label, const QString& text, const QColor& colour)
{
    label->setText(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

Monitors::Monitors(QWidget* parent)
    : QDialog(parent)
{
    build();
    fill(clsMonitors());
}

Monitors::Monitors(const clsMonitors& monitors, QWidget* parent)
    : QDialog(parent)
{
    build();
    fill(monitors);
}

void Monitors::showTest(QWidget* parent)
{
    Monitors dialog(parent);
    dialog.exec();
}

void Monitors::build()
{
    setObjectName(QStringLiteral("Monitors"));
    setWindowTitle(QStringLiteral("Test ") + Texts::get(detext::MonitorsWord));

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label5 = label("Label5");
    Label6 = label("Label6");
    Label7 = label("Label7");
    QFont bold = Label5->font();
    bold.setBold(true);
    for (QLabel* l : {Label2, Label4, Label5})
        l->setFont(bold);
    for (QLabel* l : {Label3, Label6, Label7}) {
        l->setWordWrap(true);
        l->setMinimumWidth(420);
    }
    Label1->setText(Texts::get(detext::MonitorsWord));

    BtSortir = new QPushButton(Texts::get(detext::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(Label5, 0, 0);
    auto* countLine = new QHBoxLayout;
    countLine->setSpacing(6);
    countLine->addWidget(Label2);
    countLine->addWidget(Label1);
    countLine->addStretch();
    grid->addLayout(countLine, 0, 1);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(Label3, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSortir);

    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addSpacing(8);
    box->addWidget(Label6);
    box->addWidget(Label7);
    box->addLayout(buttons);

    paint(Label6, QString(), notesBlue());
    paint(Label7, Texts::get(detext::RestartAfterChange), verdictRed());
}

void Monitors::fill(const clsMonitors& monitors)
{
    const MonitorVerdict v = monitorVerdict(monitors);
    Label2->setText(QString::number(v.count));
    paint(Label5, Texts::get(v.countVerdict), v.countColour);
    if (v.arrangementVerdict != 0) {
        paint(Label4, Texts::get(v.arrangementVerdict), v.arrangementColour);
        Label3->setText(Texts::get(v.arrangement));
    } else {
        Label4->clear();
        Label3->clear();
    }
    Label6->setText(v.instructions ? Texts::get(detext::ExtendToTheRight) : QString());
    fixDialogSize(this);
    placeDialog(this);
}

} // namespace kta
