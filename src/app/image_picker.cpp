#include "app/image_picker.h"

#include "app/app_texts.h"
#include "app/open_dialog.h"
#include "input/list_choice.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kta {

namespace {

// The preview box: the picture is stretched into it, and the box asks the layout for its own
// size, never the picture's, so that a large photo does not push the lists aside.
class PreviewBox : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

} // namespace

QByteArray pictureBytes(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage pictureFromBytes(const QByteArray& bytes)
{
    QImage picture;
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    return picture;
}

QImage loadPictureFile(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull() && path.endsWith(QLatin1String(".dib"), Qt::CaseInsensitive)) {
        // A device-independent bitmap is a bitmap file under another ending.
        QImageReader bmp(path, "BMP");
        picture = bmp.read();
    }
    return picture;
}

QStringList pictureFilePatterns()
{
    return {QStringLiteral("*.bmp"), QStringLiteral("*.ico"), QStringLiteral("*.jpg"),
            QStringLiteral("*.gif"), QStringLiteral("*.dib"), QStringLiteral("*.jpeg")};
}

QStringList pictureFilesIn(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters(pictureFilePatterns());
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString pickerStartFolder()
{
    // A folder gone since (a stick taken out) gives way to the nearest one above it still there.
    return dialogStartFolder(Paths::folderOr(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Imatges"))));
}

QString pickerCaption(PickerCaller caller, bool isQuery)
{
    int text = 0;
    switch (caller) {
    case PickerCaller::Gymnast:
        text = appText::GymnastWord;
        break;
    case PickerCaller::Club:
        text = appText::TeamWord;
        break;
    case PickerCaller::Judge:
        text = appText::Judge;
        break;
    case PickerCaller::Coach:
        text = appText::Coach;
        break;
    case PickerCaller::OwnClub:
        text = appText::MyTeam;
        break;
    case PickerCaller::PrintFormat:
        text = appText::PrintFormat;
        break;
    case PickerCaller::CompetitionData:
        text = isQuery ? appText::QueryWord : appText::CompetitionWord;
        break;
    case PickerCaller::RankingOptions:
        text = appText::ApparatusWord;
        break;
    case PickerCaller::Other:
        return {};
    }
    return Texts::get(appText::Picture) + QLatin1Char(' ') + Texts::get(text);
}

QString fileListLabel(int language)
{
    QString word = Texts::get(appText::FileMenu, language);
    if (language == 2 || language == 4) {
        word.remove(QLatin1Char('&'));
        if (!word.isEmpty())
            word.insert(1, QLatin1Char('&'));
    }
    return word + QStringLiteral(" :");
}

FormatPictureLabels formatPictureLabels(const QString& folder, const QString& fileName, bool noImage,
                                        const QString& programFolder, const QString& textCap)
{
    if (noImage)
        return {textCap, QString()};
    const QString f = QDir::cleanPath(folder);
    const QString program = QDir::cleanPath(programFolder);
    QString picture;
    if (f == program)
        picture = fileName;
    else if (f.startsWith(program + QLatin1Char('/')))
        picture = f.mid(program.size() + 1) + QLatin1Char('/') + fileName;
    else
        picture = f + QLatin1Char('/') + fileName;
    return {picture, fileName};
}

// --- Form23 ---

Form23::Form23(PickerCaller caller, bool isQuery, QWidget* parent) : QDialog(parent), caller_(caller)
{
    setObjectName(QStringLiteral("Form23"));
    setModal(true);
    // The lists are made in the order they stand (files on the left, then the folders and the
    // drives below them), which is the order the keys walk them: the window opens in the file
    // list, and Tab goes on to the folders, the drives, the no-image box and OK.
    File1 = new QListWidget(this);
    Dir1 = new QListWidget(this);
    Drive1 = new QComboBox(this);
    Image1 = new PreviewBox(this);
    ChGrafic = new QCheckBox(this);
    BtAcord = new QPushButton(this);
    BtAnular = new QPushButton(this);
    LbUni = new QLabel(this);
    LbCar = new QLabel(this);
    LbFit = new QLabel(this);
    CurrentFolder = new QLabel(this);
    CurrentFolder->setObjectName(QStringLiteral("CurrentFolder"));
    CurrentFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CurrentFolder->setWordWrap(true);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1->setObjectName(QStringLiteral("File1"));
    Image1->setObjectName(QStringLiteral("Image1"));
    ChGrafic->setObjectName(QStringLiteral("ChGrafic"));
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAnular->setObjectName(QStringLiteral("BtAnular"));

    Image1->setFrameShape(QFrame::Box);
    Image1->setMinimumSize(200, 200);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(true);

    LbCar->setText(Texts::get(appText::Folders));
    LbUni->setText(Texts::get(appText::Drives));
    LbFit->setText(fileListLabel(Texts::language()));
    BtAcord->setText(Texts::get(appText::OkButton));
    BtAnular->setText(Texts::get(appText::CancelButton));
    ChGrafic->setText(Texts::get(appText::WithoutImage));
    LbCar->setBuddy(Dir1);
    LbUni->setBuddy(Drive1);
    LbFit->setBuddy(File1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LbFit, 0, 0);
    grid->addWidget(File1, 1, 0, 3, 1);
    grid->addWidget(LbCar, 0, 1);
    grid->addWidget(Dir1, 1, 1);
    grid->addWidget(LbUni, 2, 1);
    grid->addWidget(Drive1, 3, 1);
    grid->addWidget(Image1, 0, 2, 4, 1);
    grid->addWidget(ChGrafic, 4, 2);
    grid->addWidget(CurrentFolder, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAcord);
    buttons->addWidget(BtAnular);
    grid->addLayout(buttons, 5, 0, 1, 3);
    // Enter in the folder list enters the folder and nothing more: it must not reach OK.
    Dir1->installEventFilter(this);

    // The units are the mounted volumes, as the folder chooser of the preferences offers them.
    for (const QString& root : Paths::driveRoots())
        Drive1->addItem(QDir::toNativeSeparators(root), root);

    // The keys step through the drives, each readable one shown; one that cannot be read is
    // asked about once it is chosen (Enter, Tab, a click or the focus leaving the list).
    onListChoice(
        Drive1,
        [this](int index) {
            if (!shownBySteps(Drive1) || !QDir(Drive1->itemData(index).toString()).isReadable())
                driveChanged(index);
        },
        [this](int index) {
            if (QDir(Drive1->itemData(index).toString()).isReadable())
                driveChanged(index);
        },
        OnLeaving::Choose);
    connect(Dir1, &QListWidget::itemActivated, this, &Form23::folderActivated);
    // A file chosen by the mouse or by the keys is previewed (and the no-image tick goes off); a
    // double click or Return takes it, as chosen.
    onChoice(File1, [this](const QModelIndex& index) { selectFile(index.row()); });
    onConfirm(File1, [this](const QModelIndex& index) {
        selectFile(index.row());
        accept();
    });
    connect(ChGrafic, &QCheckBox::toggled, this, &Form23::noImageToggled);
    connect(BtAcord, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);

    const QString caption = pickerCaption(caller, isQuery);
    if (!caption.isEmpty())
        setWindowTitle(caption);

    showFolder(pickerStartFolder());

    adjustSize();
    placeDialog(this);
}

void Form23::showFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(folder);
    Dir1->clear();
    QDir dir(folder_);
    if (!dir.isRoot())
        Dir1->addItem(QStringLiteral(".."));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        Dir1->addItem(sub);
    Dir1->setToolTip(QDir::toNativeSeparators(folder_));
    CurrentFolder->setText(QDir::toNativeSeparators(folder_));
    QStringList roots;
    for (int i = 0; i < Drive1->count(); ++i)
        roots << Drive1->itemData(i).toString();
    if (const int drive = Paths::driveOf(roots, folder_); drive >= 0)
        Drive1->setCurrentIndex(drive);

    File1->clear();
    File1->addItems(pictureFilesIn(folder_));
    if (File1->count() > 0) {
        selectFile(0);
    } else {
        previewed_ = QImage();
        Image1->clear();
    }
}

void Form23::selectFile(int row)
{
    if (row < 0 || row >= File1->count())
        return;
    File1->setCurrentRow(row);
    {
        const QSignalBlocker block(ChGrafic);
        ChGrafic->setChecked(false);
    }
    const BusyCursor busy;
    preview();
}

void Form23::preview()
{
    const QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    const QImage picture = loadPictureFile(folder_ + QLatin1Char('/') + item->text());
    if (picture.isNull())
        return; // an unreadable picture leaves the preview as it was
    previewed_ = picture;
    Image1->setPixmap(QPixmap::fromImage(picture));
}

void Form23::driveChanged(int index)
{
    const QString drive = Drive1->itemData(index).toString();
    for (;;) {
        if (QDir(drive).isReadable()) {
            showFolder(drive);
            return;
        }
        // The unit as the list names it, with its separator after it.
        QString unit = Drive1->itemText(index);
        if (!unit.endsWith(QDir::separator()))
            unit += QDir::separator();
        const QString text = Texts::get(appText::DriveNotReadable) + QLatin1Char(' ') + unit + QStringLiteral("\t\n") +
                             Texts::get(appText::DriveDoorClosed);
        if (Prompter::current().askWithIcon(PromptKind::RetryCancel, PromptIcon::Warning, Texts::get(appText::DriveControl),
                                            text, Answer::Cancel) != Answer::Retry) {
            showFolder(pickerStartFolder());
            return;
        }
    }
}

void Form23::folderActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    showFolder(folder_ + QLatin1Char('/') + item->text());
}

bool Form23::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = Dir1->currentItem())
                folderActivated(item);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form23::noImageToggled(bool on)
{
    if (on)
        Image1->clear();
}

PickerChoice Form23::choice() const
{
    PickerChoice c;
    c.noImage = ChGrafic->isChecked();
    if (c.noImage)
        return c;
    if (const QListWidgetItem* item = File1->currentItem()) {
        c.path = folder_ + QLatin1Char('/') + item->text();
        c.picture = loadPictureFile(c.path);
    }
    return c;
}

QByteArray PickerChoice::bytes() const { return noImage ? QByteArray() : pictureBytes(picture); }

bool Form23::pickPicture(PickerCaller caller, bool isQuery, QWidget* parent,
                         const std::function<void(const PickerChoice&)>& setPicture)
{
    const std::optional<PickerChoice> choice = pick(caller, isQuery, parent);
    if (!choice)
        return false;
    if (choice->changesPicture())
        setPicture(*choice);
    return true;
}

std::optional<PickerChoice> Form23::pick(PickerCaller caller, bool isQuery, QWidget* parent)
{
    Form23 picker(caller, isQuery, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.choice();
}

} // namespace kta
