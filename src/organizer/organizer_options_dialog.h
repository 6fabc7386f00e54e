#pragma once
// Restring: the organizer's options dialog, a thin window over OrganizerOptionsModel. It opens
// from the organizer's "&Opcions" (F12), from the network toolbar's "Op" on its network tab,
// and from the tasks checklist's entries 17 to 22 with their presets.

#include "common/shared_competition.h"
#include "network/organizer_options.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kta {

class Database;

class Restring : public QDialog {
    Q_OBJECT
public:
    // caption: the organizer's menu entry without its "&"; extraCaption: the extra apparatus.
    Restring(const OptionsContext& context, const QString& caption, const QString& extraCaption, bool networkTab,
             QWidget* parent = nullptr);

    OrganizerOptionsModel& model() { return model_; }
    // Shows the model in the controls.
    void refresh();

    QTabWidget* TbOpcions = nullptr;
    QPushButton* BtSortir = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtDefecte = nullptr;
    std::array<QCheckBox*, OrganizerOptionsModel::GeneralCount> general{}; // ChCon ... ChEnviar
    std::array<QCheckBox*, OrganizerOptionsModel::GimCount> ChGim{};
    std::array<QCheckBox*, OrganizerOptionsModel::FunCount> ChFun{};
    QCheckBox* ChAct = nullptr;
    QComboBox* TxEquip = nullptr;
    QLabel* LbEquip = nullptr;
    std::array<QRadioButton*, 3> OpXarxa{};
    QComboBox* CbRed = nullptr;
    QComboBox* CbValidar = nullptr;
    QCheckBox* ChPas = nullptr;
    // The limits of the file in a shared folder, and the competition on a server.
    QLabel* LbCompartit = nullptr;
    QGroupBox* GrServidor = nullptr;
    QLineEdit* TxServidor = nullptr;
    QLineEdit* TxPort = nullptr;
    QLineEdit* TxBase = nullptr;
    QLineEdit* TxUsuari = nullptr;
    QCheckBox* ChServidor = nullptr;
    QPushButton* BtCompartir = nullptr;
    QPushButton* BtTornar = nullptr;
    // Where the tablets' web service and the results server are.
    QGroupBox* GrServeiWeb = nullptr;
    QLineEdit* TxWebServidor = nullptr;
    QLineEdit* TxWebPort = nullptr;
    QLineEdit* TxResServidor = nullptr;
    QLineEdit* TxResPort = nullptr;
    QLineEdit* TxResUsuari = nullptr;
    QLineEdit* TxResClau = nullptr;

    // The server's settings as the controls hold them.
    SharedServerSettings serverSettings() const;
    void setServerSettings(const SharedServerSettings& settings);
    // Writes the addresses of the web service and of the results server as the controls hold
    // them to the settings ("D'acord" does it).
    void saveServiceAddresses() const;

signals:
    // "Share on the server" and "Back to the file", with the settings in the controls.
    void shareRequested(const kta::SharedServerSettings& settings);
    void backToFileRequested(const kta::SharedServerSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QString& extraCaption);
    template <typename F>
    void onChange(F&& change)
    {
        change();
        refresh();
    }

    OrganizerOptionsModel model_;
    QButtonGroup* roles_ = nullptr;
};

// What "D'acord" does once the dialog closed with it: the network type into the competition
// (and its mirror, only after it was written; a failed write is told and changes neither),
// then the settings, the monitor test first when the extended desktop is newly ticked.
// False when the network type could not be written (the settings are written all the same).
bool confirmOrganizerOptions(const OrganizerOptionsModel& model, Database* competition,
                             const std::function<void()>& monitorTest);

// The options dialog over the organizer (parent), modal; task 17 to 22 presets it, networkTab
// opens it on the network tab. True when the user confirmed it: the organizer has then taken
// the new options.
bool showOrganizerOptions(QWidget* parent, int task, bool networkTab = false);

} // namespace kta
