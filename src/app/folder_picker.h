#pragma once
// PrefeDir: the small dialog in which the user picks a folder from a drive list and a
// folder list. It remembers, while it is loaded, the last folder shown on each drive.

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace kta {

class PrefeDir : public QDialog {
    Q_OBJECT
public:
    explicit PrefeDir(QWidget* parent = nullptr);

    // The caller's protocol: preset the lists from folder (or the program folder when it is
    // empty), show the picker, and return the chosen folder when the user confirmed.
    static std::optional<QString> pick(QWidget* parent, const QString& folder);

    void Strings();
    // Presets the drive and folder lists; a folder that does not exist leaves the folder list
    // at the drive's current folder.
    void preset(const QString& folder);
    QString currentFolder() const;
    bool confirmed() const;
    void chooseDrive(int index);

    QComboBox* Drive1() const { return Drive1_; }
    QTreeView* Dir1() const { return Dir1_; }
    QPushButton* BtContinuar() const { return BtContinuar_; }
    QPushButton* BtCancelar() const { return BtCancelar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int driveOf(const QString& path) const;
    void showFolder(const QString& path);
    // Brings the folder shown into sight in the folder list, its folders above opened.
    void scrollToShown();

    QLabel* LbCar_;
    QLabel* LbUni_;
    QTreeView* Dir1_;
    QComboBox* Drive1_;
    QPushButton* BtContinuar_;
    QPushButton* BtCancelar_;
    QFileSystemModel* model_;
    QStringList drives_;
    QStringList remembered_;
    QString current_;
    int shownDrive_ = -1;
    bool keepShown_ = false; // the folder list follows the folder shown until the user moves in it
};

} // namespace kta
