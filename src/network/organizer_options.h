#pragma once
// The organizer's options as the options dialog holds them, without a widget: how this
// computer scores, which parts of the organizer it may open, which apparatus and jury functions
// it handles, its role on the local network and the competition's network type. Every change
// runs the rule the dialog runs for a click on that control, once; setting a control to the
// value it holds runs nothing. "D'acord" becomes a plan of settings writes and a network type.

#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kta {

class Database;

// A control as the rules see it.
struct OptionBox {
    bool checked = false;
    bool enabled = true;
};

// What the dialog is opened with.
struct OptionsContext {
    double networkType = 0;   // the competition's network type in force (OpcioXarxaMobil)
    bool ageFig = false;      // the conversion box is disabled under these two options
    bool notaEDeduccio = false;
    int extraApparatus = 0;   // OpcioValorApaAfa: the extra apparatus box shows from 1 on
    int maxJutgesE = 0;       // the largest number of E judges on any apparatus
    int task = 0;             // 17 to 22: the tasks checklist's presets
};

// The largest number of E judges on any apparatus of a judges census (index 1 to 4, field 2).
int largestEPanel(const std::array<std::array<qint16, 3>, 5>& census);
// The network type the two lists name: network 0 -> 0; 1 -> 1 (judges validate) or 2 (the
// server validates); 2 -> 3.
int networkTypeFrom(int red, int validar);

// "D'acord" as data: the settings ("LlistatCompe") in the order they are written, and whether
// the monitor test comes before "Monitor" is written.
struct OptionsPlan {
    QList<QPair<QString, QString>> writes;
    bool monitorTestFirst = false;  // the extended desktop newly ticked
    bool sendResults = false;       // the "Enviar Resultats" button enabled
    // The last value planned for key; empty when the plan does not write it.
    std::optional<QString> value(const QString& key) const;
};

class OrganizerOptionsModel {
public:
    // The general tab.
    enum General { Con, Res, Solicitar, Panel, Extens, Enviar, GeneralCount };
    // The permission and apparatus boxes.
    enum Gim {
        Ocultar = 0, Entrena, Jut, Rotacio, Grup, Penal, Sortir,
        Salt = 7, Parale, Barra, Terra, OcultarAparells = 11, AparellExtra = 12, GimCount
    };
    // The jury boxes: 0 the whole jury, 1 the D-1 judge validating, 2 D-1, 3 to 8 E-1 to E-6.
    static constexpr int FunCount = 9;

    // The setting of each permission and apparatus box.
    static const std::array<const char*, GimCount> gimKeys;
    // The setting of each jury box.
    static const std::array<const char*, FunCount> funKeys;

    // Reads the settings (or applies the task's preset) and puts the lists into the network
    // type in force, as the dialog does when it opens.
    void load(const OptionsContext& context);

    // --- Changes (by the user or by code): each runs its control's rule when the value changes.
    void setAct(bool on);
    void setRole(int option);          // 0 competition control, 1 results view, 2 apparatus
    void setRed(int index);            // 0 to 2
    void setValidar(int index);        // 0 or 1 (no rule)
    void setGim(int box, bool ticked);
    void setGeneral(General box, bool ticked); // no rule
    void setPas(bool ticked);          // no rule
    void setInterval(int seconds);     // 1 to 50
    // A click of the user on a jury box (its rule runs on the user's click only).
    void clickFun(int box, bool ticked);
    // The focus leaves the extended-desktop box.
    void leaveExtens();
    // "Per defecte".
    void defaults();

    // --- The jury rules, also called by the dialog's handlers.
    void EsTotsOD1V();
    void EsDesglosFuncions();
    void EsDesglosFuncionsEnabled();
    void CompeticioAmbTablets();

    // --- "D'acord".
    // The network type to write into the competition: only from the competition-control role
    // with the network on, or after "Per defecte", and only when it differs from the one in force.
    std::optional<int> networkTypeToWrite() const;
    // Every setting written, with the network type in force after the first step.
    OptionsPlan plan(double networkTypeInForce) const;

    // --- What the dialog shows.
    const OptionBox& general(General box) const { return general_[box]; }
    const OptionBox& gim(int box) const { return gim_[static_cast<size_t>(box)]; }
    const OptionBox& fun(int box) const { return fun_[static_cast<size_t>(box)]; }
    const OptionBox& act() const { return act_; }
    const OptionBox& pas() const { return pas_; }
    int role() const { return role_; }
    bool rolesEnabled() const { return rolesEnabled_; }
    int red() const { return red_; }
    bool redEnabled() const { return redEnabled_; }
    int validar() const { return validar_; }
    bool validarEnabled() const { return validarEnabled_; }
    int interval() const { return interval_; }
    bool intervalEnabled() const { return intervalEnabled_; }
    bool extraShown() const { return context_.extraApparatus >= 1; }
    bool defaultsPressed() const { return defaultsPressed_; }
    int maxJutgesE() const { return context_.maxJutgesE; }

    // The drop-down's seconds from the stored text: missing or 0 gives 5; at most 50.
    static int intervalFromSetting(const QString& text);

private:
    bool withinReach(int box) const { return box <= context_.maxJutgesE + 2; }
    void setFun(int box, bool ticked) { fun_[static_cast<size_t>(box)].checked = ticked; }
    void actRule();
    void roleRule();
    void redRule();
    void apparatusRule(int box);
    void networkOffState();
    void reloadWholeJury();
    void applyPreset(int task);
    void followNetworkType();

    OptionsContext context_;
    std::array<OptionBox, GeneralCount> general_{};
    std::array<OptionBox, GimCount> gim_{};
    std::array<OptionBox, FunCount> fun_{};
    OptionBox act_;
    OptionBox pas_;
    int role_ = -1;
    bool rolesEnabled_ = true;
    int red_ = -1;
    bool redEnabled_ = true;
    int validar_ = -1;
    bool validarEnabled_ = true;
    int interval_ = 5;
    bool intervalEnabled_ = true;
    bool networkOffAtLoad_ = false;
    bool defaultsPressed_ = false;
    bool extensLeftTicked_ = false;
    int storedRole_ = 0;
};

// Runs a plan: the settings in order, the monitor test (when asked) before "Monitor".
void writeOptionsPlan(const OptionsPlan& plan, const std::function<void()>& monitorTest);

// Writes the network type into the competition's Dades row; false (nothing written) when the
// file cannot be written.
bool writeNetworkType(Database& competition, int type);

} // namespace kta
