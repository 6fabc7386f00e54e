/*
 * Keeps the caption of a button in step with what its next click does, and returns a list to its
 * first entry.
 */
#include "printing/check_list.h"

#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QListWidget>

namespace kta::print {

SelectAllButton::SelectAllButton(QWidget* parent) : QPushButton(parent)
{
    // Keeps Enter in a dialog from pressing this button just because it has the focus.
    setAutoDefault(false);
    offerClearing(true);
}

void SelectAllButton::offerClearing(bool clears)
{
    clears_ = clears;
    setText(clears ? Texts::get(printText::NoneWord) + QStringLiteral(" &") + Texts::get(printText::SelectedWord)
                   : QStringLiteral("&") + Texts::get(printText::Select) + QLatin1Char(' ') + Texts::get(printText::AllWord));
}

void backToFirstEntry(QListWidget* list)
{
    if (list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus();
}

} // namespace kta::print
