#pragma once
// Every caption, menu entry, heading and tooltip of the organizer in the current language,
// computed once when the window loads. No widget here: the window and its panels read them.

#include <QHash>
#include <QString>
#include <QStringList>

namespace kta {

// The entry panel's captions in the current language: the one source of these texts, read by
// the panel and gathered into OrganizerCaptions.
struct EntryCaptions {
    QHash<int, QString> tips;          // TbAceptar buttons 1, 3, 5, 7, 9, 11, 13
    QHash<int, QString> apparatusTips; // TbAparells buttons 2 to 5
    QString validate;                  // TbAceptar button 7, centred in 18 characters
    QString penalty, total;            // LbPen, LbTotal
    static EntryCaptions now();
};

// The side panel's tab captions (classifications, tasks, display) and the score log's column
// headings (columns 0 to 10), in the current language: their one source.
QStringList sidePanelTabCaptions();
QStringList scoreLogHeadings();

struct OrganizerCaptions {
    QString window;                    // "Quorix KTA - [Organizer] - [title]"
    QHash<QString, QString> menus;     // by menu item name ("MnuFitxerEntrena", ...)
    QHash<int, QString> mantenTips;    // TbManten tooltips by button index
    QStringList listHeadings;          // SgGim columns 0 to 11
    QStringList logHeadings;           // SgRot columns 0 to 10
    QStringList tabs;                  // side panel tabs 0 to 2
    QHash<int, QString> apparatusTips; // TbAparells buttons 2 to 5
    QHash<int, QString> entryTips;     // TbAceptar buttons 1, 3, 5, 7, 9, 11, 13
    QString validateCaption;           // TbAceptar button 7, centred in 18 characters
    QString penaltyLabel, totalLabel;  // LbPen, LbTotal
    QString dropCategories, dropTeams, dropGroups; // SdCate, SdClub, SdGrup headings
    // Network toolbar: the padded width and the captions by key ("PC", "SW" in their Off form).
    int networkWidth = 0;
    QHash<QString, QString> network;

    // fileCaption and printCaption are the main window's File menu and print entry captions.
    static OrganizerCaptions build(const QString& competitionTitle, const QString& fileCaption,
                                   const QString& printCaption);
    // The "PC" and "SW" captions on or off, padded to the toolbar's width.
    QString localCaption(bool on) const;
    QString webCaption(bool on) const;
};

// The order menu item i (1 to 6) text.
QString orderMenuCaption(int key);

} // namespace kta
