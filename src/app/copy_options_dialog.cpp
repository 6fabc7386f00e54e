/*
 * Builds the dialog that gathers the choices for copying a competition and hands them over as a
 * CopyOptions value. The constructor lays out a finals part, governed by the classify box, above
 * five independent copy boxes. prepareClassify fits the finals part to the chosen source, and
 * options then reads the widgets, which are the only place the choices are held.
 */
#include "copy_options_dialog.h"

#include "app/app_texts.h"
#include "app/window_place.h"
#include "common/texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kta {

namespace {

QString withoutFirst(const QString& text) { return text.mid(1); }

} // namespace

Form20::Form20(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form20"));
    // The title bar carries no close button or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(withoutFirst(Texts::get(appText::Options)));

    auto* layout = new QVBoxLayout(this);
    auto* upper = new QFrame(this);
    upper->setFrameShape(QFrame::StyledPanel);
    auto* upperLayout = new QVBoxLayout(upper);
    ChClas = new QCheckBox(Texts::get(appText::Qualify) + QStringLiteral(" :"), upper);
    ChClas->setObjectName(QStringLiteral("ChClas"));
    upperLayout->addWidget(ChClas);
    auto* group = new QButtonGroup(this);
    const QString suffixes[] = {QString(), QStringLiteral(" - II"), QStringLiteral(" - III"), QStringLiteral(" - IV")};
    for (int i = 0; i < 4; ++i) {
        OpClas[static_cast<size_t>(i)] =
            new QRadioButton(i == 0 ? Texts::get(appText::AllGymnastsClassified)
                                    : Texts::get(appText::GymnastsQualifiedCompetition) + suffixes[i],
                             upper);
        OpClas[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpClas%1").arg(i));
        group->addButton(OpClas[static_cast<size_t>(i)], i);
        upperLayout->addWidget(OpClas[static_cast<size_t>(i)]);
    }
    // The button group is exclusive, so one choice is always set; this default yields stage 2.
    OpClas[1]->setChecked(true);
    ChReser = new QCheckBox(Texts::get(appText::IncludeSubstituteGymnast), upper);
    ChReser->setObjectName(QStringLiteral("ChReser"));
    ChReser->setChecked(true);
    upperLayout->addWidget(ChReser);
    layout->addWidget(upper);

    auto* lower = new QFrame(this);
    lower->setFrameShape(QFrame::StyledPanel);
    auto* lowerLayout = new QVBoxLayout(lower);
    // Takes the member pointer by reference so that it can fill it in. These boxes start unticked,
    // so by default the creation clears what they name.
    auto box = [&](QCheckBox*& b, const char* name, int text) {
        b = new QCheckBox(Texts::get(text), lower);
        b->setObjectName(QLatin1String(name));
        lowerLayout->addWidget(b);
    };
    box(ChResul, "ChResul", appText::CopyResults);
    box(ChJutges, "ChJutges", appText::CopyJudges);
    box(ChEntrena, "ChEntrena", appText::CopyCoaches);
    box(ChRotacio, "ChRotacio", appText::CopyOrderOfPassage);
    box(ChGrup, "ChGrup", appText::CopyGroups);
    layout->addWidget(lower);

    BtAceptar = new QPushButton(Texts::get(appText::OkButton), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    layout->addWidget(BtAceptar, 0, Qt::AlignRight);
    // OK only hides the dialog, so the ticks stay readable through options() and accepted() is not
    // emitted.
    connect(BtAceptar, &QPushButton::clicked, this, &QDialog::hide);
    connect(ChClas, &QCheckBox::toggled, this, [this] { classifyToggled(); });
    // toggled fires only on a change, so the initial unticked state has to be applied by hand.
    classifyToggled();

    setFixedSize(sizeHint());
    placeDialog(this);
}

void Form20::classifyToggled()
{
    const bool on = ChClas->isChecked();
    for (QRadioButton* op : OpClas)
        op->setEnabled(on);
    ChReser->setEnabled(on);
}

void Form20::prepareClassify(int sourceVersion, bool sourceQualifies)
{
    // Version 21 itself is excluded; 22 is the first that can be classified.
    if (sourceVersion > 21) {
        ChClas->setEnabled(true);
        ChClas->setChecked(sourceQualifies);
    } else {
        ChClas->setChecked(false);
        ChClas->setEnabled(false);
    }
    classifyToggled();
}

CopyOptions Form20::options() const
{
    CopyOptions o;
    // A box that is disabled counts as unticked.
    o.classify = ChClas->isEnabled() && ChClas->isChecked();
    o.stage = 1;
    // Button index plus one is the stage: OpClas[2] gives 3, which keeps gymnasts by their
    // apparatus marks. Stage and reserves are filled even without classify, but the creation reads
    // them only when classifying.
    for (int i = 0; i < 4; ++i)
        if (OpClas[static_cast<size_t>(i)]->isChecked())
            o.stage = i + 1;
    o.reserves = ChReser->isChecked();
    o.results = ChResul->isChecked();
    o.judges = ChJutges->isChecked();
    o.coaches = ChEntrena->isChecked();
    o.order = ChRotacio->isChecked();
    o.groups = ChGrup->isChecked();
    return o;
}

} // namespace kta
