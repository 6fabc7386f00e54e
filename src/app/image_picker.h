#pragma once
// Form23: the one picture chooser of the program. A modal window with a drive list, a
// folder list, a list of the picture files of the folder, a preview and a "no image" box.
// It writes nothing itself: it returns the chosen picture (or the choice of no picture) and
// the caller puts it into its own picture.

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kta {

// --- Pictures in picture fields ---

// A picture as it is stored in a picture field (PNG bytes); empty for no picture.
QByteArray pictureBytes(const QImage& picture);
// The picture of a picture field; a null image when the field is empty or unreadable.
QImage pictureFromBytes(const QByteArray& bytes);
// A picture file read with the platform's image readers; a null image when unreadable.
QImage loadPictureFile(const QString& path);

// --- The picker's rules ---

// Who opened the picker, with the number each caller has always had.
enum class PickerCaller {
    Other = 0,
    Gymnast = 1,         // gymnast record card
    OwnClub = 2,         // own-club record
    Club = 3,            // club record card
    Judge = 4,           // judge record card
    PrintFormat = 5,     // print-format element editor
    CompetitionData = 6, // competition data dialog
    Coach = 7,           // coach record card
    RankingOptions = 8   // ranking options (picture of the added apparatus)
};

// The picture files the picker lists: "*.bmp;*.ico;*.jpg;*.gif;*.dib;*.jpeg".
QStringList pictureFilePatterns();
// The picture files of a folder, sorted by name.
QStringList pictureFilesIn(const QString& folder);
// The folder every opening starts in: the pictures folder of the preferences (or the nearest
// folder above it still there), or the user's folder when none is set.
QString pickerStartFolder();
// The window caption for the caller: text 0109, a blank and the caller's text; empty for
// any other caller.
QString pickerCaption(PickerCaller caller, bool isQuery);
// The file-list label of a language: in Spanish and Portuguese its access key moves to the
// second letter of its word.
QString fileListLabel(int language);

// The two labels of the print-format element editor for a chosen picture: the path
// relative to the program folder when the picture lies in it or below it, else the full
// path; and the file name. With no image: TextCap and "".
struct FormatPictureLabels {
    QString picture;
    QString file;
};
FormatPictureLabels formatPictureLabels(const QString& folder, const QString& fileName, bool noImage,
                                        const QString& programFolder, const QString& textCap);

// What the user chose.
struct PickerChoice {
    bool noImage = false; // the caller's picture becomes empty
    QString path;         // the chosen file ("" when none was selected)
    QImage picture;       // the loaded picture; null when nothing could be loaded

    // OK changes the caller's picture only with the no-image choice or a picture loaded: a
    // folder without pictures or a file that cannot be read leaves it as it was.
    bool changesPicture() const { return noImage || !picture.isNull(); }
    // The caller's new picture as a picture field stores it (empty for no image).
    QByteArray bytes() const;
};

// Form23.
class Form23 : public QDialog {
    Q_OBJECT
public:
    Form23(PickerCaller caller, bool isQuery, QWidget* parent = nullptr);

    // Shows the picker modally; nothing when it was cancelled.
    static std::optional<PickerChoice> pick(PickerCaller caller, bool isQuery, QWidget* parent = nullptr);
    // The one rule of every picture button: shows the picker and, on OK, hands the choice to
    // `setPicture` when it changes the caller's picture (PickerChoice::changesPicture); true
    // when the picker was left by OK, whatever was loaded (a record card enters its editing
    // state then).
    static bool pickPicture(PickerCaller caller, bool isQuery, QWidget* parent,
                            const std::function<void(const PickerChoice&)>& setPicture);

    PickerCaller caller() const { return caller_; }
    QString folder() const { return folder_; }
    PickerChoice choice() const;

    // The controls, for the tests and the callers that look at them.
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* ChGrafic = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtAnular = nullptr;
    QLabel* LbUni = nullptr;
    QLabel* LbCar = nullptr;
    QLabel* LbFit = nullptr;
    // The folder the lists show, in full.
    QLabel* CurrentFolder = nullptr;

    // Moves the lists to a folder: its sub-folders, its picture files, the first previewed.
    void showFolder(const QString& folder);
    // Selects a file of the list by row and previews it.
    void selectFile(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void driveChanged(int index);
    void folderActivated(QListWidgetItem* item);
    void noImageToggled(bool on);
    void preview();

    PickerCaller caller_;
    QString folder_;
    QImage previewed_;
};

} // namespace kta
