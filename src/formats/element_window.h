#pragma once
// FormatPartida: the element editor, a thin view over ElementEditor. It shows for the chosen
// type only the boxes the type uses and saves the element in one write.

#include "formats/element_editor.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kta::formats {

// What the format sheet's two body previews show: the body's font and size, the text and fill
// colours of the rows (even, odd), and whether the odd rows take colours of their own.
struct BodySamples {
    QString font;
    QString size;
    QColor text[2];
    QColor fill[2];
    bool alternate = false;
};

// Escape or the close box on a window whose boxes changed: asks the question numbered question.
// Yes runs save (which closes the window once it has saved), Cancel keeps the window open; true
// when the window is to close without saving (No).
bool closeUnsaved(int question, const std::function<void()>& save);

class FormatPartida : public QDialog {
    Q_OBJECT
public:
    FormatPartida(FormatStore& store, const FormatContext& format, const ElementContext& context, int number,
                  std::optional<qint64> idAuto, DefaultColours& colours, const QString& sheetCaption,
                  QWidget* parent = nullptr);
    ~FormatPartida() override;
    ElementEditor& editor() { return editor_; }
    // The element saved; none when the window was cancelled.
    std::optional<qint64> saved() const { return saved_; }
    // The values the boxes hold.
    ElementValues values() const;
    // On the body tab the previews show the body as the sheet's previews do: read from it when
    // the window opens and again each time it becomes active.
    void setBodySamples(std::function<BodySamples()> read);
    void CbTipus_Click();
    void BtAcord_Click();
    // BtAnular: closes without saving and without asking.
    void BtAnular_Click();
    // Escape and the close box: with the boxes changed since the window opened, asks first
    // whether to save (Yes saves, No drops the changes, Cancel stays).
    void reject() override;

    QComboBox* CbTipus = nullptr;
    QLineEdit* TxLinI = nullptr;
    QLineEdit* TxColI = nullptr;
    QLineEdit* TxLinF = nullptr;
    QLineEdit* TxColF = nullptr;
    QLineEdit* TxDefinit = nullptr;
    QComboBox* CbImp = nullptr;
    QComboBox* CbTam = nullptr;
    QComboBox* CbAliniacio = nullptr;
    QCheckBox* ChNeg = nullptr;
    QCheckBox* ChCur = nullptr;
    QCheckBox* ChSub = nullptr;
    QCheckBox* ChMulti = nullptr;
    QCheckBox* ChSombra = nullptr;
    QCheckBox* ChAgrupat = nullptr;
    QComboBox* TxGruix = nullptr;
    QPushButton* SpCFont = nullptr;
    QPushButton* SpRFont = nullptr;
    QPushButton* SpRFons = nullptr;
    QPushButton* SpRBorde = nullptr;
    QLabel* LbImatge = nullptr;
    QLabel* LbImatge1 = nullptr;
    QPushButton* BtImatge = nullptr;
    QGroupBox* FrText = nullptr;
    QGroupBox* FrFont = nullptr;
    QGroupBox* FrRequadre = nullptr;
    QGroupBox* FrImatge = nullptr;
    QLabel* ImImatge = nullptr;
    // The apparatus pictures: vault, bars, beam and floor.
    QGroupBox* FrImatgeCombi = nullptr;
    std::array<QLabel*, 4> ImCombi{};
    // The sample of a line or box: Line1 is the line itself for a line; for a box, Quadre is the
    // box and Line1 (right) and Line2 (below) are its shadow.
    QFrame* Quadre = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QLabel* SpGim = nullptr;
    QLabel* SpGim2 = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtAnular = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The boxes and frames of the type the list shows.
    void showType();
    void showValues(const ElementValues& v);
    // The picture preview: the file's picture, or nothing.
    void showPicture(const QString& file);
    void setColour(QPushButton* swatch, qint64 colour);
    void pickColour(QPushButton* swatch);
    void leaveBox(QLineEdit* box);
    void showSample();
    void showFrameSample();
    ElementEditor editor_;
    std::optional<qint64> saved_;
    ElementValues shown_; // what the boxes held when the window opened
    bool cancelling_ = false;
    QString lastSize_ = QStringLiteral("8");
    std::function<BodySamples()> bodySamples_;
    bool masterLists_ = false; // opened from the print window's master lists
    QStringList printerFonts_;
    QLabel* lbLinF_ = nullptr;
    QLabel* lbColF_ = nullptr;
    QLabel* unitColF_ = nullptr;
};

} // namespace kta::formats
