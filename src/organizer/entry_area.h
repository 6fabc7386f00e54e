#pragma once
// The score entry in its place in the organizer: the entry panel as the window's entry area,
// kept in step with the gymnast list (a call moves the list to the gymnast, a row chosen in
// the list calls her), with the window's activation, refresh and display.

#include "organizer/organizer_panels.h"

#include <memory>

namespace kta {

class EntryPanel;
class Form2;

class OrganizerEntry : public EntryArea {
    Q_OBJECT
public:
    explicit OrganizerEntry(Form2& window);
    ~OrganizerEntry() override;

    EntryPanel& panel() { return *panel_; }

    QWidget* widget() override;
    bool hasPendingScore() const override;
    bool notaModificada() const override;
    void validatePending(bool holdPass) override;
    void callNumber(const QString& number, int column) override;
    QString numberText() const override;
    bool numberBoxShown() const override;
    void focusNumberBox() override;
    void clearNumberBox() override;
    void showNumber(const QString& number) override;
    void showNormalLayout() override;
    void showMaximisedLayout(bool locator) override;
    void showListUnderNavigation() override;
    void showListGymnast(const QString& number, const GymnastRow& row, int column) override;
    void activate(OrganizerTag tag, OrganizerActivation request) override;
    void refreshFromFile() override;
    void findNextPerformance() override;
    void gymnastsLeft(const QList<qint64>& numbers) override;
    void gymnastsRenumbered(const QHash<qint64, int>& numbers) override;
    void gymnastNamed(qint64 number, const QString& name) override;
    bool closing() override;
    const Performance* performance() const override;
    QString typedNumber() const override;
    QString gymnastName() const override;
    bool scoreShown() const override;
    bool totalBoxShown() const override;
    void callBack(const QString& number, int column) override;
    void focusFirstScoreBox() override;
    bool focusBackToEntry() override;
    bool takeFocusFromList() override;
    bool scorePanelShown() const override;
    QWidget* scorePanel() const override;
    void stationChanged() override;
    void showExtraApparatusName(const QString& name, const QString& caption) override;

private:
    // The added apparatus's entry as this computer's options allow it ("OcultarAparellExtra").
    void allowExtraApparatus();
    void followInList(const QString& number, int listColumn, bool focusList);

    Form2& window_;
    EntryPanel* panel_ = nullptr;
    bool followingList_ = false; // the list is being moved to the called gymnast
    bool menuWired_ = false;
};

} // namespace kta
