// FormatPartida, the element editor.

#include "formats/element_window.h"

#include "input/box_leaving.h"
#include "input/cell_lists.h"
#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "app/image_picker.h"
#include "input/list_choice.h"
#include "input/typed_ahead.h"
#include "app/picture_holder.h"
#include "app/window_place.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "common/units.h"
#include "formats/box_keys.h"
#include "formats/formats_texts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

// Turns a stored colour into one that can be drawn. A value outside 0 to 0xFFFFFF is taken as the
// window text colour of the current palette: WindowTextColour, 0x80000008, is above the limit and
// ends there.
QColor shown(qint64 colour)
{
    if (colour < 0 || colour > 0xFFFFFF)
        return QPalette().color(QPalette::WindowText);
    // The range check above has left a plain 24-bit value, so the cast to 32 bits loses nothing.
    return colorFromOle(static_cast<quint32>(colour));
}

} // namespace

// The leaving handlers capture this and use its members, while Qt deletes the child boxes only
// later, in the base class destructor. They are therefore disconnected here, while the members
// still exist.
FormatPartida::~FormatPartida()
{
    stopHearingBoxes(this);
}

// Builds the widgets and connects them, then fills them from the editor's initial values, applies
// the type and takes the snapshot that reject() compares with. That order matters: each of the
// last steps reads what the one before has left in the boxes.
FormatPartida::FormatPartida(FormatStore& store, const FormatContext& format, const ElementContext& context, int number,
                             std::optional<qint64> idAuto, DefaultColours& colours, const QString& sheetCaption, QWidget* parent)
    : QDialog(parent), editor_(store, format, context, number, idAuto, colours, Texts::language())
{
    setObjectName(QStringLiteral("FormatPartida"));
    setModal(true);
    setWindowTitle(t(context.bodyTab ? formatText::DocumentBody : formatText::DocumentFormat) + QLatin1Char(' ') + t(376) +
                   QLatin1Char(' ') + sheetCaption);
    auto* keys = new BoxKeys(this);
    CbTipus = new QComboBox(this);
    CbTipus->setObjectName(QStringLiteral("CbTipus"));
    CbTipus->addItems(editor_.types());
    // The type of an existing element is fixed: the list then holds its stored label alone, and
    // eventFilter ignores Enter on the disabled list.
    CbTipus->setEnabled(editor_.adding());

    auto* dades = new QGroupBox(t(formatText::Coordinates), this);
    auto* df = new QFormLayout(dades);
    // Makes one coordinate row: the box, its label and its unit. b refers to the member pointer
    // itself, so the assignment fills the member; keep hands back the label for the two rows whose
    // caption showType changes.
    auto box = [&](QLineEdit*& b, const char* name, int label, QLabel** keep = nullptr) {
        b = new QLineEdit(dades);
        b->setObjectName(QString::fromLatin1(name));
        keys->watch(b);
        auto* lb = new QLabel(t(label), dades);
        lb->setBuddy(b);
        if (keep)
            *keep = lb;
        auto* row = new QHBoxLayout;
        row->addWidget(b);
        auto* unit = new QLabel(QStringLiteral("m.m"), dades);
        row->addWidget(unit);
        df->addRow(lb, row);
        if (b == TxColF)
            unitColF_ = unit;
        // Although b is a reference, the capture copies the pointer it holds now, so the handler
        // keeps its own box after this lambda has gone.
        onLeaving(b, this, [this, b] { leaveBox(b); });
    };
    box(TxLinI, "TxLinI", 651);
    box(TxColI, "TxColI", 652);
    box(TxLinF, "TxLinF", 633, &lbLinF_);
    box(TxColF, "TxColF", 648, &lbColF_);

    FrText = new QGroupBox(t(638), this);
    TxDefinit = new QLineEdit(FrText);
    TxDefinit->setObjectName(QStringLiteral("TxDefinit"));
    TxDefinit->setMaxLength(255);
    selectWholeTextOnFocus(TxDefinit);
    (new QVBoxLayout(FrText))->addWidget(TxDefinit);

    FrFont = new QGroupBox(t(formatText::Format) + QLatin1Char(' ') + t(formatText::Font), this);
    auto* ff = new QFormLayout(FrFont);
    CbImp = new QComboBox(FrFont);
    CbImp->setObjectName(QStringLiteral("CbImp"));
    // Only kept here. showValues fills CbImp, because the list may need the stored font's name
    // added to it.
    printerFonts_ = format.editing().fonts;
    CbTam = new QComboBox(FrFont);
    CbTam->setObjectName(QStringLiteral("CbTam"));
    CbTam->setEditable(true);
    // A size typed by hand is used but not added to the list.
    CbTam->setInsertPolicy(QComboBox::NoInsert);
    CbTam->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18"),
                     QStringLiteral("24")});
    CbAliniacio = new QComboBox(FrFont);
    CbAliniacio->setObjectName(QStringLiteral("CbAliniacio"));
    // The index is the value saved as the alignment: 0 left, 1 right, 2 centred, in the order of
    // the aligns table in showSample. Reordering these entries would change what stored elements
    // mean.
    CbAliniacio->addItems({t(640), t(641), t(642)});
    ff->addRow(t(643), CbImp);
    ff->addRow(t(645), CbTam);
    ff->addRow(t(644), CbAliniacio);
    if (context.bodyTab) {
        // Body texts take the font of the body's settings.
        for (QWidget* w : {static_cast<QWidget*>(CbImp), static_cast<QWidget*>(CbTam)}) {
            // labelForField finds a label only for a row already in the layout, so this loop has
            // to follow the addRow calls.
            ff->labelForField(w)->hide();
            w->hide();
            w->setEnabled(false);
        }
    }
    auto* ticks = new QHBoxLayout;
    ChNeg = new QCheckBox(t(634), FrFont);
    ChCur = new QCheckBox(t(635), FrFont);
    ChSub = new QCheckBox(t(636), FrFont);
    ChMulti = new QCheckBox(t(637), FrFont);
    ChNeg->setObjectName(QStringLiteral("ChNeg"));
    ChCur->setObjectName(QStringLiteral("ChCur"));
    ChSub->setObjectName(QStringLiteral("ChSub"));
    ChMulti->setObjectName(QStringLiteral("ChMulti"));
    for (QCheckBox* c : {ChNeg, ChCur, ChSub, ChMulti}) {
        ticks->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { showSample(); });
    }
    ff->addRow(ticks);
    SpCFont = new QPushButton(FrFont);
    SpCFont->setObjectName(QStringLiteral("SpCFont"));
    SpCFont->setToolTip(t(formatText::FontColour));
    SpGim = new QLabel(QStringLiteral("Quorix"), FrFont);
    SpGim->setObjectName(QStringLiteral("SpGim"));
    // Without this the label would not paint the palette's Window colour, which is how showSample
    // gives the preview its background.
    SpGim->setAutoFillBackground(true);
    SpGim->setMinimumSize(180, 36);
    SpGim2 = new QLabel(QStringLiteral("Quorix"), FrFont);
    SpGim2->setObjectName(QStringLiteral("SpGim2"));
    SpGim2->setAutoFillBackground(true);
    SpGim2->setMinimumSize(180, 36);
    SpGim2->hide();
    auto* sample = new QHBoxLayout;
    sample->addWidget(SpCFont);
    auto* previews = new QVBoxLayout;
    previews->addWidget(SpGim);
    previews->addWidget(SpGim2);
    sample->addLayout(previews, 1);
    ff->addRow(sample);

    FrRequadre = new QGroupBox(this);
    auto* rf = new QFormLayout(FrRequadre);
    TxGruix = new QComboBox(FrRequadre);
    TxGruix->setObjectName(QStringLiteral("TxGruix"));
    // Each entry's index equals its number, so showValues and values() use the index directly as
    // the thickness.
    for (int i = 0; i <= 5; ++i)
        TxGruix->addItem(QString::number(i));
    rf->addRow(t(647), TxGruix);
    ChSombra = new QCheckBox(FrRequadre);
    ChSombra->setObjectName(QStringLiteral("ChSombra"));
    rf->addRow(ChSombra);
    SpRFont = new QPushButton(FrRequadre);
    SpRFont->setObjectName(QStringLiteral("SpRFont"));
    SpRFons = new QPushButton(FrRequadre);
    SpRFons->setObjectName(QStringLiteral("SpRFons"));
    SpRBorde = new QPushButton(FrRequadre);
    SpRBorde->setObjectName(QStringLiteral("SpRBorde"));
    SpRFons->setToolTip(t(formatText::BackgroundColour));
    SpRBorde->setToolTip(t(1011));
    auto* swatches = new QHBoxLayout;
    swatches->addWidget(SpRFont);
    swatches->addWidget(SpRFons);
    swatches->addWidget(SpRBorde);
    swatches->addStretch();
    rf->addRow(swatches);
    auto* sampleArea = new QWidget(FrRequadre);
    sampleArea->setFixedSize(140, 70);
    // The pieces belong to no layout: showFrameSample places them by coordinates inside the fixed
    // 140 by 70 area, so a change of that size has to be matched there.
    auto piece = [sampleArea](QFrame*& w, const char* name) {
        w = new QFrame(sampleArea);
        w->setObjectName(QString::fromLatin1(name));
        w->setAutoFillBackground(true);
    };
    piece(Quadre, "Quadre");
    Quadre->setFrameStyle(QFrame::Box | QFrame::Plain);
    piece(Line1, "Line1");
    piece(Line2, "Line2");
    rf->addRow(sampleArea);
    // The tick has two meanings. For a line it means vertical, and the length takes caption 633,
    // as the height of a box does, instead of 648, as the width of a text does. For a box it means
    // a shadow, and the shadow's colour swatch appears with it.
    connect(ChSombra, &QCheckBox::toggled, this, [this](bool on) {
        const Family f = editor_.family(CbTipus->currentText());
        if (f == Family::Line)
            lbLinF_->setText(t(on ? 633 : 648));
        else
            SpRBorde->setVisible(on);
        showFrameSample();
    });
    connect(TxGruix, &QComboBox::currentIndexChanged, this, [this] { showFrameSample(); });

    FrImatge = new QGroupBox(t(109), this);
    auto* imf = new QVBoxLayout(FrImatge);
    ImImatge = new QLabel(FrImatge);
    ImImatge->setObjectName(QStringLiteral("ImImatge"));
    ImImatge->setFixedSize(160, 100);
    ImImatge->setFrameStyle(QFrame::Box | QFrame::Plain);
    ImImatge->setAlignment(Qt::AlignCenter);
    imf->addWidget(ImImatge, 0, Qt::AlignHCenter);
    LbImatge = new QLabel(FrImatge);
    LbImatge->setObjectName(QStringLiteral("LbImatge"));
    LbImatge1 = new QLabel(FrImatge);
    // Stays out of the layout and hidden: it only carries the picture's file name from showValues
    // or the picker to values().
    LbImatge1->hide();
    BtImatge = new QPushButton(t(646), FrImatge);
    BtImatge->setObjectName(QStringLiteral("BtImatge"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one instead of moving to the next field. The other buttons of this window are set the
    // same way.
    BtImatge->setAutoDefault(false);
    imf->addWidget(LbImatge);
    imf->addWidget(BtImatge);
    // The query is copied into the handler because context is a constructor parameter and need not
    // exist any more when the button is pressed.
    connect(BtImatge, &QPushButton::clicked, this, [this, query = context.query] {
        const bool chosen = Form23::pickPicture(PickerCaller::PrintFormat, query, this, [this](const PickerChoice& choice) {
            const QFileInfo file(choice.path);
            const auto labels = formatPictureLabels(file.absolutePath(), file.fileName(), choice.noImage,
                                                    Paths::programFolder(), state().TextCap);
            LbImatge->setText(labels.picture);
            LbImatge1->setText(labels.file);
            // The preview loads from the picker's full path, since the label may hold a path that
            // counts from the program folder. The choice of no image clears the preview.
            showPicture(choice.noImage ? QString() : file.absoluteFilePath());
        });
        // The picker's OK goes on to the next field, as a Tab would, so that the next Enter does
        // not open the picker again.
        if (chosen && focusWidget() == BtImatge) {
            takeBackActivation(this);
            moveToNextField(BtImatge);
        }
    });

    FrImatgeCombi = new QGroupBox(t(formatText::CombinedPicture), this);
    FrImatgeCombi->setObjectName(QStringLiteral("FrImatgeCombi"));
    auto* combi = new QHBoxLayout(FrImatgeCombi);
    // The loop below indexes this table by the size of ImCombi, so a label added there needs a
    // file name added here.
    static const char* const apparatusPictures[] = {"potro.bmp", "Paral.bmp", "Barra.bmp", "Terra.bmp"};
    for (size_t i = 0; i < ImCombi.size(); ++i) {
        ImCombi[i] = new QLabel(FrImatgeCombi);
        ImCombi[i]->setObjectName(QStringLiteral("ImCombi_%1").arg(i));
        ImCombi[i]->setFixedSize(64, 64);
        ImCombi[i]->setScaledContents(true);
        // Only the name is kept at this point; showType loads the files when the apparatus
        // pictures are the type shown.
        ImCombi[i]->setProperty("picture", QString::fromLatin1(apparatusPictures[i]));
        combi->addWidget(ImCombi[i]);
    }

    ChAgrupat = new QCheckBox(t(639), this);
    ChAgrupat->setObjectName(QStringLiteral("ChAgrupat"));
    ChAgrupat->setVisible(false);

    for (QPushButton* s : {SpCFont, SpRFont, SpRFons, SpRBorde}) {
        s->setFixedSize(28, 20);
        s->setAutoDefault(false);
        connect(s, &QPushButton::clicked, this, [this, s] { pickColour(s); });
    }
    BtAcord = new QPushButton(t(formatText::Ok), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAcord->setAutoDefault(false);
    BtAnular = new QPushButton(t(formatText::Cancel), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    BtAnular->setAutoDefault(false);
    connect(BtAcord, &QPushButton::clicked, this, &FormatPartida::BtAcord_Click);
    connect(BtAnular, &QPushButton::clicked, this, &FormatPartida::BtAnular_Click);

    auto* left = new QVBoxLayout;
    left->addWidget(CbTipus);
    left->addWidget(FrText);
    left->addWidget(dades);
    left->addWidget(ChAgrupat);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(FrFont);
    right->addWidget(FrRequadre);
    right->addWidget(FrImatge);
    right->addWidget(FrImatgeCombi);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAcord);
    buttons->addWidget(BtAnular);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(buttons);

    // The activated signal comes from a choice by the user and not from a change made in code, so
    // filling the box in showValues does not pass through here.
    connect(CbTam, &QComboBox::activated, this, [this] { lastSize_ = sizeLeft(CbTam->currentText(), lastSize_); showSample(); });
    // A size typed that reads as a number other than 0 shows in the preview at once and is the
    // size put back should the box be left with a text that is none.
    connect(CbTam, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // With an empty fallback, a text that gives no size comes back empty and is ignored, so
        // lastSize_ keeps the last good size while the user is still typing.
        const QString taken = sizeLeft(text, QString());
        if (taken.isEmpty() || taken == lastSize_)
            return;
        lastSize_ = taken;
        showSample();
    });
    onLeaving(CbTam->lineEdit(), this, [this] {
        const QString taken = sizeLeft(CbTam->currentText(), lastSize_);
        if (taken != CbTam->currentText() && sizeRefusalTold(CbTam->currentText()))
            Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format), t(formatText::NotANumber));
        lastSize_ = taken;
        // Writes the accepted size back into the box, so that the preview, which uses lastSize_,
        // and values(), which reads the box, agree again.
        cellLists::showText(CbTam, lastSize_);
        showSample();
    });
    connect(CbImp, &QComboBox::currentIndexChanged, this, [this] { showSample(); });
    connect(CbAliniacio, &QComboBox::currentIndexChanged, this, [this] { showSample(); });
    // The keys step through the types, each shown with its boxes; the type is chosen (the focus
    // moves on, the whole timetable is saved) by Enter or from the open list.
    onListChoice(
        CbTipus, [this](int) { CbTipus_Click(); }, [this](int) { showType(); });
    CbTipus->installEventFilter(this);
    // Enter and Tab walk the fields in this order, ending on OK: the type, the text (above the
    // coordinates where a text has one), the coordinates, the font, the line or box, the picture
    // and the grouping. Enter in each moves to the next field (the program's rule for Enter); a
    // colour swatch or the picture button pressed by Enter hands on to the next field once its
    // dialog has closed.
    const QList<QWidget*> order{CbTipus, TxDefinit, TxLinI,  TxColI,   TxLinF,  TxColF,  CbImp,    CbTam,
                                CbAliniacio, ChNeg, ChCur, ChSub, ChMulti, SpCFont, TxGruix,  ChSombra,
                                SpRFont, SpRFons, SpRBorde, BtImatge, ChAgrupat, BtAcord, BtAnular};
    // The order lists the fields of every family at once. Qt passes over hidden and disabled
    // widgets when the focus moves, so each type walks only through the boxes it shows.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QPushButton* s : {SpCFont, SpRFont, SpRFons, SpRBorde, BtImatge})
        enterMovesOn(s);
    // Has to be set before CbTipus_Click below, which reaches showType, where it decides whose
    // logo is loaded.
    masterLists_ = context.masterLists();

    // The values go in before the type is applied, because showType reads the ChSombra tick to
    // choose the caption of a line's length and to show or hide a box's shadow swatch.
    showValues(editor_.initial());
    CbTipus_Click();
    // An element modified keeps its stored grouping over what its type gives.
    if (!editor_.adding() && editor_.initial().grouped)
        ChAgrupat->setChecked(true);
    // Taken from the boxes after the type has been applied, so that what showType itself changed,
    // such as the grouping tick, does not count as an edit when the window is closed.
    shown_ = values();
    fixDialogSize(this, QSize(720, 420));
    placeDialog(this);
}

// Puts a set of values into the boxes. Stored values that do not fit are brought into range: a
// label not in the list selects the first type, an alignment of 7 becomes 2 and a thickness of 9
// becomes 5.
void FormatPartida::showValues(const ElementValues& v)
{
    CbTipus->setCurrentIndex(std::max(0, CbTipus->findText(v.label)));
    TxLinI->setText(v.LiniaInicial);
    TxColI->setText(v.ColumnaInicial);
    TxLinF->setText(v.LiniaFinal);
    TxColF->setText(v.ColumnaFinal);
    TxDefinit->setText(v.text);
    // The list is rebuilt from the printer's fonts each time, because fontChoice may have to add
    // the name held in v.
    const FontChoice fonts = fontChoice(printerFonts_, v.font, editor_.adding());
    CbImp->clear();
    CbImp->addItems(fonts.fonts);
    CbImp->setCurrentIndex(fonts.index);
    lastSize_ = v.size;
    cellLists::showText(CbTam, v.size);
    CbAliniacio->setCurrentIndex(std::clamp(v.alignment, 0, 2));
    ChNeg->setChecked(v.bold);
    ChCur->setChecked(v.italic);
    ChSub->setChecked(v.underline);
    ChMulti->setChecked(v.wrap);
    TxGruix->setCurrentIndex(std::clamp(v.thickness, 0, 5));
    setColour(SpCFont, v.textColour);
    // An element has a single text colour, shared by texts, lines and borders. Both swatches start
    // with it, and values() reads back the one that belongs to the type.
    setColour(SpRFont, v.textColour);
    setColour(SpRFons, v.fillColour);
    setColour(SpRBorde, v.shadowColour);
    // An empty path is shown as TextCap, and values() reads that text back as the path. Edits are
    // therefore detected against shown_, which was read from the boxes too, and not against the
    // editor's initial values.
    LbImatge->setText(v.picturePath.isEmpty() ? state().TextCap : v.picturePath);
    LbImatge1->setText(v.pictureName);
    ChAgrupat->setChecked(v.grouped);
    ChSombra->setChecked(v.shadow);
    // The "valid" property holds the last accepted text, which leaveBox puts back after a bad
    // entry. Its presence is also how reject() tells a coordinate box from other line edits.
    for (QLineEdit* b : {TxLinI, TxColI, TxLinF, TxColF})
        b->setProperty("valid", b->text());
    showSample();
}

// Applies the type as chosen, from the constructor, the list or Enter: shows its boxes and moves
// the focus to the first one to fill. A new whole timetable has nothing to fill in and goes
// straight to the save, while an existing one opens like any other text.
void FormatPartida::CbTipus_Click()
{
    const Family f = editor_.family(CbTipus->currentText());
    if (f == Family::FullTimetable && editor_.adding()) {
        // The whole timetable is saved at once.
        BtAcord_Click();
        return;
    }
    showType();
    (f == Family::UserText ? static_cast<QWidget*>(TxDefinit) : TxLinI)->setFocus();
}

// Enter on the list chooses the current type even when the selection has not changed, which a
// change signal would miss. Both the main and the keypad key count, and returning true keeps the
// key from reaching the dialog as well.
bool FormatPartida::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CbTipus && event->type() == QEvent::KeyPress && CbTipus->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CbTipus_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the boxes of the current type and hides the rest. It runs for each type the arrow keys
// pass over, so it must neither save nor move the focus; those belong to CbTipus_Click.
void FormatPartida::showType()
{
    const QString label = CbTipus->currentText();
    const Family f = editor_.family(label);
    const bool body = editor_.bodyTab();
    ChMulti->setVisible(!body);
    // The captions return to those of a box first, and texts and lines override them further down.
    // Otherwise stepping from a text to a box would leave the text's caption on the height.
    lbLinF_->setText(t(633));
    lbColF_->setText(t(648));
    const bool text = f == Family::UserText || f == Family::DataField || f == Family::FullTimetable;
    FrText->setVisible(f == Family::UserText);
    FrFont->setVisible(text);
    FrRequadre->setVisible(f == Family::Line || f == Family::Box);
    FrImatge->setVisible(f == Family::Picture || f == Family::OwnLogo);
    // The own logo shares the picture frame for its preview, but it has no path to show and
    // nothing to pick.
    LbImatge->setVisible(f == Family::Picture);
    BtImatge->setVisible(f == Family::Picture);
    FrImatgeCombi->setVisible(f == Family::ApparatusPictures);
    if (f == Family::Picture) {
        // A new element starts without a picture; one modified shows its own, when its file is there.
        showPicture(editor_.adding() ? QString() : pictureFile(editor_.initial().picturePath, Paths::programFolder()));
    } else if (f == Family::OwnLogo) {
        // The competition's logo (the own club's on the master lists), as the printout takes it.
        int mode = masterLists_ ? 2 : 0;
        QPixmap logo;
        logo.loadFromData(loadPictureHolder(mode, state()).PicCompe);
        // Data that cannot be read as an image leaves the pixmap null. It is tested before
        // scaling, and the preview is then blank.
        ImImatge->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(ImImatge->size(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
    } else if (f == Family::ApparatusPictures) {
        const QDir folder(Paths::programFolder());
        for (QLabel* picture : ImCombi)
            picture->setPixmap(QPixmap(folder.filePath(picture->property("picture").toString())));
    }
    SpCFont->setVisible(!body);
    // A text and a line have one length, kept in TxLinF, so the second box goes with its caption
    // and unit. The hidden box keeps its text, and values() still reads it.
    const bool oneLength = text || f == Family::Line;
    TxColF->setVisible(!oneLength);
    lbColF_->setVisible(!oneLength);
    unitColF_->setVisible(!oneLength);
    if (text)
        lbLinF_->setText(t(648));
    if (f == Family::Line) {
        FrRequadre->setTitle(t(formatText::Format) + QLatin1Char(' ') + t(655));
        ChSombra->setText(t(649));
        SpRFont->setToolTip(t(1012));
        SpRFons->hide();
        SpRBorde->hide();
        lbLinF_->setText(t(ChSombra->isChecked() ? 633 : 648));
    } else if (f == Family::Box) {
        FrRequadre->setTitle(t(formatText::Format) + QLatin1Char(' ') + t(654));
        ChSombra->setText(t(650));
        SpRFont->setToolTip(t(1013));
        SpRFons->show();
        SpRBorde->setVisible(ChSombra->isChecked());
    }
    // A new line or box starts thin and unticked each time its type is shown. Unticking fires the
    // toggled handler, which corrects what was set above: stepping from a vertical line to a box
    // first shows the shadow swatch, because the tick is still on, and then hides it again.
    if (editor_.adding() && (f == Family::Line || f == Family::Box)) {
        TxGruix->setCurrentIndex(0);
        ChSombra->setChecked(false);
    }
    // Called even when neither control has changed, since their signals fire only on a change and
    // a new type needs a new drawing in any case.
    showFrameSample();
    // Grouping: a type chosen is grouped exactly when its label is a grouped data field's (a
    // user text chosen after one starts unticked). Data fields keep the tick hidden; user texts,
    // pictures and lines show it to the user; boxes and flags hide it.
    if (editor_.groupedBody()) {
        const bool userChoice = f == Family::UserText || f == Family::Picture || f == Family::Line;
        ChAgrupat->setVisible(userChoice);
        ChAgrupat->setChecked(editor_.groupedField(label));
    }
}

// Reads every box, including those hidden for the current type; which fields are written depends
// on the family and is left to the editor's save.
ElementValues FormatPartida::values() const
{
    ElementValues v = editor_.initial();
    v.label = CbTipus->currentText();
    v.text = TxDefinit->text();
    v.LiniaInicial = TxLinI->text();
    v.ColumnaInicial = TxColI->text();
    v.LiniaFinal = TxLinF->text();
    v.ColumnaFinal = TxColF->text();
    v.font = CbImp->currentText();
    v.size = CbTam->currentText();
    v.alignment = CbAliniacio->currentIndex();
    v.bold = ChNeg->isChecked();
    v.italic = ChCur->isChecked();
    v.underline = ChSub->isChecked();
    v.wrap = ChMulti->isChecked();
    v.shadow = ChSombra->isChecked();
    v.thickness = TxGruix->currentIndex();
    const Family f = editor_.family(v.label);
    // Lines and boxes take their colour from the swatch in their own frame, other types from the
    // one beside the font. Both end in the same field.
    v.textColour = (f == Family::Line || f == Family::Box ? SpRFont : SpCFont)->property("colour").toLongLong();
    v.fillColour = SpRFons->property("colour").toLongLong();
    v.shadowColour = SpRBorde->property("colour").toLongLong();
    v.picturePath = LbImatge->text();
    v.pictureName = LbImatge1->text();
    v.grouped = ChAgrupat->isChecked();
    return v;
}

// Saves through the editor and closes only on success. After a refusal the window stays open with
// its values, and a missing text also gets the focus.
void FormatPartida::BtAcord_Click()
{
    const auto s = editor_.save(values());
    if (!s.saved) {
        if (s.refusal == formatText::NoText)
            TxDefinit->setFocus();
        return;
    }
    // Set before accept(): a saved element lets reject() close without asking about changes.
    saved_ = s.IdAuto;
    accept();
}

// The Cancel button drops the changes without a question. Escape and the window's close button
// arrive at reject() instead, which asks.
void FormatPartida::BtAnular_Click()
{
    cancelling_ = true;
    QDialog::reject();
}

void FormatPartida::reject()
{
    if (cancelling_ || saved_) {
        QDialog::reject();
        return;
    }
    // The coordinate box being typed in is left first: a text that is no number is told about
    // and put back before the question, not behind it.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && box->property("valid").isValid())
        leaveBox(box);
    // Unchanged values close at once, as the comparison then skips the question. Otherwise only
    // the answer No closes here: after Yes, BtAcord_Click closes the window itself if the save
    // succeeds, and Cancel leaves it open.
    if (values() == shown_ || closeUnsaved(formatText::ElementUnsaved, [this] { BtAcord_Click(); }))
        QDialog::reject();
}

// Asks whether to save before closing and returns true only when the caller should close and drop
// the changes. Yes gives false even after a successful save, since the save function has then
// closed the window already.
bool closeUnsaved(int question, const std::function<void()>& save)
{
    const Answer a = Prompter::current().yesNoCancel(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                                     t(question), Answer::Yes);
    if (a == Answer::Yes)
        save(); // the window closes once saved; a refusal keeps it open
    return a == Answer::No;
}

// The "colour" property is the value that gets saved; the style sheet only displays it. A swatch
// holding WindowTextColour therefore keeps that value although it is painted in the palette's
// colour.
void FormatPartida::setColour(QPushButton* swatch, qint64 colour)
{
    swatch->setProperty("colour", colour);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(shown(colour).name()));
    showSample();
    showFrameSample();
}

// Closing the dialog without a choice gives an invalid colour and changes nothing. Accepting it
// stores a plain colour even if none was altered: a swatch holding WindowTextColour opens on the
// palette's colour, and keeps that colour's own value from then on.
void FormatPartida::pickColour(QPushButton* swatch)
{
    const QColor chosen = QColorDialog::getColor(shown(swatch->property("colour").toLongLong()), this);
    if (!chosen.isValid())
        return;
    setColour(swatch, static_cast<qint64>(oleFromColor(chosen)));
}

// Checks a coordinate when its box is left. With "1,2" accepted earlier and "1,2,3" typed,
// millimetreRead gives nothing, so "1,2" returns and the error is shown; a readable text is
// rewritten by millimetreLeft and becomes the new accepted one.
void FormatPartida::leaveBox(QLineEdit* box)
{
    // Leaving a box because the window closes: its changes were saved or dropped already.
    if (isHidden())
        return;
    const QString was = box->property("valid").toString();
    if (!millimetreRead(box->text())) {
        // Put back first: the message takes the focus, and leaving the box again then finds a
        // valid value instead of telling it twice.
        box->setText(was.isEmpty() ? QStringLiteral("0,0") : was);
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format), t(formatText::NotANumber));
        return;
    }
    box->setText(millimetreLeft(box->text()));
    box->setProperty("valid", box->text());
}

// Hands over the function that reads the sheet's font and colours for a body. It is kept and
// called again at each showSample, so whatever it refers to has to live as long as this window
// uses it. Until it is set, body texts are previewed with this window's own values.
void FormatPartida::setBodySamples(std::function<BodySamples()> read)
{
    bodySamples_ = std::move(read);
    showSample();
}

void FormatPartida::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The sheet's alternate colours are read again each time the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showSample();
}

// An empty name, or a file that does not load as an image, clears the preview.
void FormatPartida::showPicture(const QString& file)
{
    QPixmap picture;
    if (!file.isEmpty())
        picture.load(file);
    ImImatge->setPixmap(picture.isNull() ? QPixmap()
                                         : picture.scaled(ImImatge->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void FormatPartida::showSample()
{
    // A call that arrives before the constructor has made these widgets has nothing to draw on.
    if (!SpGim || !SpGim2 || !SpCFont)
        return;
    // The body's texts take the body's font and colours (the sheet's previews); the page's
    // texts the font, size and colour chosen here, on white.
    const bool body = editor_.bodyTab() && bodySamples_;
    // Read once for both previews, so that they show the same state of the sheet.
    const BodySamples samples = body ? bodySamples_() : BodySamples{};
    QFont f(body ? samples.font : CbImp->currentText());
    // Uses lastSize_ and not the text of the box, which may be half typed. Qt does not accept a
    // point size of 0 or less, so the font then keeps its default size.
    const double size = sizeValue(body ? samples.size : lastSize_);
    if (size > 0)
        f.setPointSizeF(size);
    f.setBold(ChNeg->isChecked());
    f.setItalic(ChCur->isChecked());
    f.setUnderline(ChSub->isChecked());
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const QColor text = shown(SpCFont->property("colour").toLongLong());
    // The first preview stands for the normal rows of a body and the second for the alternate
    // ones, matching indexes 0 and 1 of the samples.
    for (int i = 0; i < 2; ++i) {
        QLabel* preview = i == 0 ? SpGim : SpGim2;
        preview->setFont(f);
        preview->setAlignment(aligns[std::clamp(CbAliniacio->currentIndex(), 0, 2)] | Qt::AlignVCenter);
        QPalette p = preview->palette();
        p.setColor(QPalette::WindowText, body ? samples.text[i] : text);
        p.setColor(QPalette::Window, body ? samples.fill[i] : QColor(Qt::white));
        preview->setPalette(p);
    }
    SpGim2->setVisible(body && samples.alternate);
}

// Redraws the small sample of a line or box from the current controls. Types that are neither also
// take the line branch, but showType hides the whole frame for them.
void FormatPartida::showFrameSample()
{
    if (!Quadre || !CbTipus)
        return;
    const Family f = editor_.family(CbTipus->currentText());
    const bool box = f == Family::Box;
    const bool shadow = ChSombra->isChecked();
    // The sample is drawn at least one pixel thick, so that thickness 0 (the thinnest) shows.
    const int thick = std::max(1, TxGruix->currentIndex());
    auto paint = [](QFrame* w, QPalette::ColorRole role, const QColor& c) {
        QPalette p = w->palette();
        p.setColor(role, c);
        w->setPalette(p);
    };
    const QColor front = shown(SpRFont->property("colour").toLongLong());
    const QRect area(10, 8, 100, 46);
    if (box) {
        Quadre->setGeometry(area);
        Quadre->setLineWidth(thick);
        paint(Quadre, QPalette::Window, shown(SpRFons->property("colour").toLongLong()));
        // A plain QFrame draws its border in the WindowText colour, so this sets the border while
        // the Window role above sets the fill.
        paint(Quadre, QPalette::WindowText, front);
        // The shadow falls to the right of and below the box, a few pixels off it.
        const int s = 3;
        // The area covers x 10 to 109 and y 8 to 53. Line1 then covers x 110 to 112 and y 11 to
        // 56, and Line2 x 13 to 112 and y 54 to 56, so the two strips meet in the lower right
        // corner.
        Line1->setGeometry(area.right() + 1, area.top() + s, s, area.height());
        Line2->setGeometry(area.left() + s, area.bottom() + 1, area.width(), s);
        const QColor shade = shown(SpRBorde->property("colour").toLongLong());
        paint(Line1, QPalette::Window, shade);
        paint(Line2, QPalette::Window, shade);
    } else {
        // A line: Line1 alone, vertical with the tick on.
        const QPoint mid = area.center();
        // Half the thickness is taken off to centre the line: the middle is at x 59, so a vertical
        // line of thickness 5 starts at 57 and covers 57 to 61.
        if (shadow)
            Line1->setGeometry(mid.x() - thick / 2, 4, thick, 62);
        else
            Line1->setGeometry(area.left(), mid.y() - thick / 2, area.width(), thick);
        paint(Line1, QPalette::Window, front);
    }
    Quadre->setVisible(box);
    // Line1 serves twice: as the right side of a box's shadow, shown only with the tick on, and as
    // the line itself, shown whatever the tick says.
    Line1->setVisible(box ? shadow : true);
    Line2->setVisible(box && shadow);
}

} // namespace kta::formats
