/*
 * Fetches pictures as raw bytes from the first row of a table, choosing database and field by the
 * mode in VincDeFormLoad. Modes 2 and 4 serve one call: after the reset, the next load reads the
 * competition's logo again unless the caller sets a mode.
 */
#include "picture_holder.h"

#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"

namespace kta {

namespace {

// The picture field of the first row of a table ("El Meu Equip" or Dades).
using Opener = std::unique_ptr<Database> (*)(const ProgramState&, FileAccess);

// Opens the database for each picture separately. Empty bytes stand for no row, an empty field or
// a DbError alike, so callers cannot tell these apart.
QByteArray firstRowPicture(Opener open, const ProgramState& s, const char* table, const char* field)
{
    try {
        auto db = open(s, FileAccess::ReadOnly);
        const std::optional<Row> first =
            db->firstRow(QString::fromLatin1(table), {QString::fromLatin1(field)});
        return first ? (*first)[0].toByteArray() : QByteArray();
    } catch (const DbError&) {
        return {};
    }
}

} // namespace

HeldPictures loadPictureHolder(int& VincDeFormLoad, const ProgramState& s)
{
    HeldPictures out;
    if (VincDeFormLoad == 2) {
        out.PicCompe = firstRowPicture(openMasterLists, s, "El Meu Equip", "Fotos");
        VincDeFormLoad = 0;
    } else if (VincDeFormLoad == 4) {
        out.PicCompe = firstRowPicture(openCompetition, s, "Dades", "LogoApaAfa");
        VincDeFormLoad = 0;
    } else {
        out.PicCompe = firstRowPicture(openCompetition, s, "Dades", "1LogoNom");
        if (s.OpcioValorApaAfa > 0)
            out.PicFoto = firstRowPicture(openCompetition, s, "Dades", "LogoApaAfa");
    }
    return out;
}

} // namespace kta
