#include "picture_holder.h"

#include "common/database.h"
#include "common/paths.h"
#include "common/program_state.h"

namespace kta {

namespace {

// The picture field of the first row of a table ("El Meu Equip" or Dades).
QByteArray firstRowPicture(const QString& path, const QString& password, const char* table, const char* field)
{
    if (path.isEmpty())
        return {};
    try {
        auto db = Database::open(path, password, Database::Mode::ReadOnly);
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
        out.PicCompe = firstRowPicture(Paths::inProgram(QStringLiteral("General.mdb")), s.ContrasenyaBD, "El Meu Equip",
                                       "Fotos");
        VincDeFormLoad = 0;
    } else if (VincDeFormLoad == 4) {
        out.PicCompe = firstRowPicture(s.FitxerCompeticio, s.ContrasenyaBDCompeticio, "Dades", "LogoApaAfa");
        VincDeFormLoad = 0;
    } else {
        out.PicCompe = firstRowPicture(s.FitxerCompeticio, s.ContrasenyaBDCompeticio, "Dades", "1LogoNom");
        if (s.OpcioValorApaAfa > 0)
            out.PicFoto = firstRowPicture(s.FitxerCompeticio, s.ContrasenyaBDCompeticio, "Dades", "LogoApaAfa");
    }
    return out;
}

} // namespace kta
