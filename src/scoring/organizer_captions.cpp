/*
 * Puts together the captions, tips and headings of the organizer's window from numbered texts,
 * joining words where a caption needs several. OrganizerCaptions::build collects them in one
 * object and takes the entry panel's part from EntryCaptions::now. It also measures the network
 * toolbar and stores the common width in networkWidth, which localCaption and webCaption pad to
 * later, so build must run before them. The stored texts do not follow a change of language; the
 * object has to be built anew.
 */
#include "scoring/organizer_captions.h"

#include "common/texts.h"
#include "scoring/organizer_texts.h"
#include "scoring/score_log.h"

namespace kta {

using namespace otext;

namespace {

QString t(int n) { return Texts::get(n); }
QString sp() { return QStringLiteral(" "); }

// The network toolbar's captions take blanks at their end up to the common width.
QString padded(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' ')); }

} // namespace

// Relies on six texts numbered in a row from OrderedByName: key 1 gives that text itself, key 6
// the fifth after it.
QString orderMenuCaption(int key) { return t(OrderedByName + key - 1); }

EntryCaptions EntryCaptions::now()
{
    EntryCaptions c;
    const QString gymnast = t(Gymnast);
    const int apparatusText[4] = {Vault, Bars, Beam, Floor};
    // The tips are keyed 2 to 5 and the array starts at 0, so 2 is vault and 5 is floor; the
    // array's order must stay in step.
    for (int b = 2; b <= 5; ++b)
        c.apparatusTips.insert(b, t(Next) + sp() + gymnast.toLower() + QStringLiteral(" : ") + t(apparatusText[b - 2]));
    const QString keyWord = t(Key);
    // Gives " {Key * }" when the key word is "Key" and the key is "*". keyWord is captured by
    // reference, so the lambda must not outlive this call.
    const auto hint = [&keyWord](const char* key) {
        return QStringLiteral(" {") + keyWord + sp() + QLatin1String(key) + QStringLiteral(" }");
    };
    // The tips use odd keys only. mid(1) cuts the first character of the Validate text whatever it
    // is, so that text has to begin with a character to be dropped.
    c.tips = {
        {1, t(First) + sp() + gymnast},
        {3, t(Previous) + sp() + gymnast + hint("*")},
        {5, t(Previous) + sp() + t(Apparatus)},
        {7, t(Validate).mid(1) + sp() + t(ValueWord) + hint("+")},
        {9, t(Next) + sp() + t(Apparatus) + hint("/")},
        {11, t(Next) + sp() + gymnast + hint("-")},
        {13, t(Last) + sp() + gymnast},
    };
    QString ok = Texts::withoutAccessKey(t(Ok));
    if (ok.size() < 18) {
        // Centres the caption in about 18 characters: 8 letters get 5 blanks on each side, 7
        // letters also get 5 and end at 17, since the half is rounded down.
        const QString blanks((18 - ok.size()) / 2, QLatin1Char(' '));
        ok = blanks + ok + blanks;
    }
    c.validate = ok;
    c.penalty = t(Deduction);
    c.total = t(Total);
    return c;
}

QStringList sidePanelTabCaptions() { return {t(Classification).mid(1), t(Tasks), t(Panel)}; }

QStringList scoreLogHeadings()
{
    return {t(Registration), QStringLiteral("Sub."), QStringLiteral("Rot."), t(Control), t(NumberShort),
            t(NameOfGymnast), t(Category), t(Team), scoreLogApparatusCaption(Texts::language()), QString(), QString()};
}

OrganizerCaptions OrganizerCaptions::build(const QString& competitionTitle, const QString& fileCaption,
                                           const QString& printCaption)
{
    OrganizerCaptions c;
    const int language = Texts::language();

    // The organizer's own name: the menu caption's first word without its access key.
    const QString organizer = t(OrganizerMenu).mid(1).section(QLatin1Char(' '), 0, 0);
    c.window = QStringLiteral("Quorix KTA - [") + organizer + QStringLiteral("] - [") + competitionTitle +
               QStringLiteral("]");

    const EntryCaptions entry = EntryCaptions::now();
    c.apparatusTips = entry.apparatusTips;

    // Network toolbar.
    const QString service = t(WebService);
    const QString password = language == 3 ? service + QStringLiteral(" Password") : QStringLiteral("Password ") + service;
    // The two connection captions are entered with Off, the longer state, so the width measured
    // below also fits On.
    QHash<QString, QString> raw{
        {QStringLiteral("PC"), t(LocalNetwork).mid(1) + QStringLiteral(" : Off")},
        {QStringLiteral("Op"), t(NetworkConfiguration)},
        {QStringLiteral("Us"), t(ConnectedUsers)},
        {QStringLiteral("SW"), service + QStringLiteral(" : Off")},
        {QStringLiteral("Key"), password},
        {QStringLiteral("Exp"), t(Export) + sp() + service},
        {QStringLiteral("Imp"), t(Import) + sp() + service},
        {QStringLiteral("Des"), t(Disconnect) + sp() + t(Mobiles)},
        {QStringLiteral("Kil"), t(DeleteWord) + sp() + service},
    };
    // Two passes are needed: the longest text is known only after all were measured, and only then
    // can each be padded to it.
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        c.networkWidth = std::max(c.networkWidth, static_cast<int>(it.value().size()));
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        c.network.insert(it.key(), padded(it.value(), c.networkWidth));

    // Menus.
    const QString import = t(Import);
    // Keyed by menu name. An added & makes the letter after it the access key: the import entry
    // puts it after the first letter, so "Import" becomes "I&mport". The other texts are used as
    // they stand, with any mark of their own.
    c.menus = {
        {QStringLiteral("MnuFitxer"), fileCaption},
        {QStringLiteral("MnuFitxerEntrena"), t(Trainers)},
        {QStringLiteral("MnuFitxerJutges"), QStringLiteral("&") + t(Judges)},
        {QStringLiteral("MnuFitxerRotacio"), t(WorkingOrder)},
        {QStringLiteral("MnuFitxerGrups"), t(Groups)},
        {QStringLiteral("MnuFitxerPenal"), t(PenalizeTeams)},
        {QStringLiteral("MnuFitxerVeri"), QStringLiteral("&") + t(VerifyResults)},
        {QStringLiteral("MnuFitxerImprimir"), printCaption},
        {QStringLiteral("MnuFitxerImportar"), import.left(1) + QStringLiteral("&") + import.mid(1) + sp() + t(Gymnasts)},
        {QStringLiteral("MnuFitxerSortir"), t(Exit)},
        {QStringLiteral("MnuEditar"), t(Edit)},
        {QStringLiteral("MnuEditarAfegir"), t(NewGymnast)},
        {QStringLiteral("MnuEditarEditar"), QStringLiteral("&") + t(Modify) + sp() + t(Gymnast)},
        {QStringLiteral("MnuEditarEsborrar"), t(DeleteGymnast)},
        {QStringLiteral("MnuEditarRenumerar"), t(Renumber)},
        {QStringLiteral("MnuEditarNoEquip"), t(LeftOutOfTeamMenu)},
        {QStringLiteral("MnuEditar2Salts"), t(TwoVaultsMenu)},
        {QStringLiteral("MnuOpcions"), t(View)},
        {QStringLiteral("MnuOpcionsCol"), t(Columns)},
        {QStringLiteral("MnuOpcionsSeleccio"), t(SelectionByCriterion)},
        {QStringLiteral("MnuOpcionsLlistat"), t(MaximizeListing)},
        {QStringLiteral("MnuOpcionsNum"), t(Locator)},
        {QStringLiteral("MnuOpcionsOcultar"), t(Options)},
        {QStringLiteral("MnuOpcionsMarcador"), t(ElectronicPanel)},
        {QStringLiteral("MnuOpcionsRot"), QStringLiteral("&") + t(Registration) + sp() + t(Of) + sp() + t(Results)},
        {QStringLiteral("MnuOpcionsClas"), QStringLiteral("&") + t(ClassificationWord)},
        {QStringLiteral("MnuOpcionsTasques"), t(TasksControl)},
        {QStringLiteral("MnuOpcionsEditor"), t(PanelEditor)},
        {QStringLiteral("MnuBloc"), t(Outside)},
        {QStringLiteral("MnuBlocAfegir"), t(GiveOutside)},
        {QStringLiteral("MnuBlocVisual"), t(GymnastsOutside)},
    };
    for (int i = 1; i <= 6; ++i)
        c.menus.insert(QStringLiteral("MnuOpcionsOrdre%1").arg(i), orderMenuCaption(i));

    c.tabs = sidePanelTabCaptions();
    c.entryTips = entry.tips;
    c.validateCaption = entry.validate;
    c.penaltyLabel = entry.penalty;
    c.totalLabel = entry.total;

    // Outside language 3 the heading is shortened to at most its first 10 characters and a full
    // stop.
    const QString birth = language == 3 ? t(DateOfBirth) : t(DateOfBirth).left(10) + QStringLiteral(".");
    // In language 1 the text is cut at its first hyphen: "Uneven-bars" would become "Uneven.";
    // without a hyphen the whole text gets the full stop.
    const QString bars = language == 1 ? t(Bars).section(QLatin1Char('-'), 0, 0) + QStringLiteral(".") : t(Bars);
    c.listHeadings = {t(NameOfGymnast), t(NumberShort), t(Category), birth, t(Team), t(Group),
                      t(Vault) + QStringLiteral(" nº1"), t(Vault) + QStringLiteral(" nº2"), bars, t(Beam),
                      t(Floor), t(Total)};

    c.logHeadings = scoreLogHeadings();

    c.dropCategories = t(Categories);
    c.dropTeams = t(Teams);
    c.dropGroups = t(GroupsWord);

    // The keys have gaps, and 16 to 21 are left out because the loop below fills them; an entry
    // added here under one of those would be overwritten.
    c.mantenTips = {
        {1, t(NewGymnast)},
        {2, t(Modify) + sp() + t(Gymnast).toLower()},
        {3, t(DeleteGymnast)},
        {5, t(Trainers)},
        {6, t(Judges)},
        {7, t(WorkingOrder)},
        {8, t(Groups)},
        {9, t(PenalizeTeams)},
        {11, t(MaximizeListing)},
        {13, t(SelectionByCriterion)},
        {14, t(Columns)},
        {23, t(GiveOutside)},
        {24, t(GymnastsOutside)},
        {26, printCaption},
        {27, t(TasksControl)},
        {29, t(Exit)},
        {34, t(Search) + QStringLiteral(" Quorix")},
    };
    for (int i = 1; i <= 6; ++i)
        c.mantenTips.insert(15 + i, orderMenuCaption(i));
    return c;
}

QString OrganizerCaptions::localCaption(bool on) const
{
    // Must start from the same cut text as the PC entry of build. On is one letter shorter than
    // Off, and the padding keeps the caption's width when the state changes.
    return padded(Texts::get(LocalNetwork).mid(1) + (on ? QStringLiteral(" : On") : QStringLiteral(" : Off")),
                  networkWidth);
}

QString OrganizerCaptions::webCaption(bool on) const
{
    // Matches the SW entry of build, which uses the service text whole, without mid(1).
    return padded(Texts::get(WebService) + (on ? QStringLiteral(" : On") : QStringLiteral(" : Off")), networkWidth);
}

} // namespace kta
