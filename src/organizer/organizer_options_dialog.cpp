#include "organizer/organizer_options_dialog.h"

#include "input/box_leaving.h"
#include "app/census.h"
#include "app/window_place.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "network/results_publication.h"
#include "network/web_service.h"
#include "organizer/organizer_window.h"
#include "organizer/organizer_windows.h"

#include <QFocusEvent>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kta {

using namespace netText;
using Model = OrganizerOptionsModel;

namespace {

QString t(int n) { return Texts::get(n); }

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    return b;
}

void showBox(QCheckBox* widget, const OptionBox& box)
{
    widget->setChecked(box.checked);
    widget->setEnabled(box.enabled);
}

} // namespace

Restring::Restring(const OptionsContext& context, const QString& caption, const QString& extraCaption, bool networkTab,
                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Restring"));
    setWindowTitle(caption);
    build(extraCaption);
    model_.load(context);
    refresh();
    TbOpcions->setCurrentIndex(networkTab ? 2 : 0);
    fixDialogSize(this);
    placeDialog(this);
}

void Restring::build(const QString& extraCaption)
{
    auto* v = new QVBoxLayout(this);
    TbOpcions = new QTabWidget(this);
    TbOpcions->setObjectName(QStringLiteral("TbOpcions"));
    v->addWidget(TbOpcions);

    // General.
    auto* generalTab = new QWidget(TbOpcions);
    auto* g = new QVBoxLayout(generalTab);
    const std::array<std::pair<const char*, QString>, Model::GeneralCount> generalBoxes = {{
        {"ChCon", t(ConvertDeductions)},
        {"ChRes", t(LockResults)},
        {"ChSolicitar", t(AskToVerify)},
        {"ChPanel", t(PublishAfterValidating)},
        {"ChExtens", t(ExtendedDesktop)},
        {"ChEnviar", t(EnableWebResults)},
    }};
    for (int i = 0; i < Model::GeneralCount; ++i) {
        QCheckBox* b = checkBox(generalTab, QString::fromLatin1(generalBoxes[size_t(i)].first), generalBoxes[size_t(i)].second);
        general[size_t(i)] = b;
        g->addWidget(b);
        connect(b, &QCheckBox::clicked, this,
                [this, i](bool on) { onChange([&] { model_.setGeneral(static_cast<Model::General>(i), on); }); });
    }
    g->addStretch();
    general[Model::Extens]->installEventFilter(this);
    TbOpcions->addTab(generalTab, t(GeneralTab));

    // Permissions: the parts of the organizer, the apparatus, the jury functions.
    auto* permissions = new QWidget(TbOpcions);
    auto* p = new QHBoxLayout(permissions);
    auto column = [&](const char* labelName, const QString& label) {
        auto* c = new QVBoxLayout;
        auto* l = new QLabel(label, permissions);
        l->setObjectName(QString::fromLatin1(labelName));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        c->addWidget(l);
        p->addLayout(c);
        return c;
    };
    const QString gimCaptions[Model::GimCount] = {
        t(ListingOptions), t(Trainers), t(Judges), Texts::withoutAccessKey(t(WorkingOrder)),
        Texts::withoutAccessKey(t(Groups)), Texts::withoutAccessKey(t(PenalizeTeams)),
        Texts::withoutAccessKey(t(Exit)), t(VaultResult), t(BarsResult), t(BeamResult), t(FloorResult),
        t(HideApparatuses), extraCaption};
    QVBoxLayout* users = column("LbUsers", t(UserAccess));
    QVBoxLayout* apparatus = column("LbApa", t(Apparatuses));
    for (int i = 0; i < Model::GimCount; ++i) {
        QCheckBox* b = checkBox(permissions, QStringLiteral("ChGim%1").arg(i), gimCaptions[i]);
        ChGim[size_t(i)] = b;
        (i <= Model::Sortir ? users : apparatus)->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) { onChange([&] { model_.setGim(i, on); }); });
    }
    users->addStretch();
    apparatus->addStretch();
    QVBoxLayout* jury = column("LbFun", t(Panel));
    QStringList funCaptions{t(AllFeminine), QStringLiteral("D - 1 (") + Texts::withoutAccessKey(t(Validate)) + QStringLiteral(")"),
                            QStringLiteral("D - 1")};
    for (int e = 1; e <= 6; ++e)
        funCaptions << QStringLiteral("E - %1").arg(e);
    for (int i = 0; i < Model::FunCount; ++i) {
        QCheckBox* b = checkBox(permissions, QStringLiteral("ChFun%1").arg(i), funCaptions.at(i));
        ChFun[size_t(i)] = b;
        jury->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) { onChange([&] { model_.clickFun(i, on); }); });
    }
    jury->addStretch();
    TbOpcions->addTab(permissions, t(PermissionsTab));

    // The local network.
    auto* network = new QWidget(TbOpcions);
    auto* n = new QGridLayout(network);
    ChAct = checkBox(network, QStringLiteral("ChAct"), QString());
    n->addWidget(ChAct, 0, 0, 1, 2);
    connect(ChAct, &QCheckBox::clicked, this, [this](bool on) { onChange([&] { model_.setAct(on); }); });
    LbEquip = new QLabel(t(Update) + QStringLiteral("\t\n(") + t(IntervalSeconds) + QStringLiteral(")"), network);
    LbEquip->setObjectName(QStringLiteral("LbEquip"));
    TxEquip = new QComboBox(network);
    TxEquip->setObjectName(QStringLiteral("TxEquip"));
    for (int s = 1; s <= 50; ++s)
        TxEquip->addItem(QString::number(s));
    n->addWidget(LbEquip, 1, 0);
    n->addWidget(TxEquip, 1, 1, Qt::AlignLeft);
    connect(TxEquip, &QComboBox::activated, this, [this](int index) { onChange([&] { model_.setInterval(index + 1); }); });
    roles_ = new QButtonGroup(this);
    const int roleTexts[3] = {ControlTerminal, ViewTerminal, ApparatusTerminal};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(t(roleTexts[i]), network);
        r->setObjectName(QStringLiteral("OpXarxa%1").arg(i));
        OpXarxa[size_t(i)] = r;
        roles_->addButton(r, i);
        n->addWidget(r, 2 + i, 0, 1, 2);
        connect(r, &QRadioButton::clicked, this, [this, i] { onChange([&] { model_.setRole(i); }); });
    }
    CbRed = new QComboBox(network);
    CbRed->setObjectName(QStringLiteral("CbRed"));
    CbRed->addItems({t(ApparatusNetwork), t(MixedNetwork), t(TabletsNetwork)});
    CbValidar = new QComboBox(network);
    CbValidar->setObjectName(QStringLiteral("CbValidar"));
    CbValidar->addItems({t(JudgesValidate), t(ServerValidates)});
    n->addWidget(CbRed, 5, 0, 1, 2);
    n->addWidget(CbValidar, 6, 0, 1, 2);
    connect(CbRed, &QComboBox::activated, this, [this](int index) { onChange([&] { model_.setRed(index); }); });
    connect(CbValidar, &QComboBox::activated, this, [this](int index) { onChange([&] { model_.setValidar(index); }); });
    ChPas = checkBox(network, QStringLiteral("ChPas"), t(AutomaticOrder));
    n->addWidget(ChPas, 7, 0, 1, 2);
    connect(ChPas, &QCheckBox::clicked, this, [this](bool on) { onChange([&] { model_.setPas(on); }); });
    LbCompartit = new QLabel(t(ctext::SharedFolderLimits), network);
    LbCompartit->setObjectName(QStringLiteral("LbCompartit"));
    LbCompartit->setWordWrap(true);
    n->addWidget(LbCompartit, 8, 0, 1, 2);
    GrServidor = new QGroupBox(t(ctext::CompetitionOnServer), network);
    GrServidor->setObjectName(QStringLiteral("GrServidor"));
    auto* f = new QFormLayout(GrServidor);
    auto lineEdit = [&](const char* name, int label) {
        auto* e = new QLineEdit(GrServidor);
        e->setObjectName(QString::fromLatin1(name));
        f->addRow(t(label), e);
        return e;
    };
    TxServidor = lineEdit("TxServidor", ctext::ServerHost);
    TxPort = lineEdit("TxPort", ctext::ServerPort);
    TxPort->setValidator(new QIntValidator(0, 65535, TxPort));
    TxBase = lineEdit("TxBase", ctext::ServerDatabase);
    TxUsuari = lineEdit("TxUsuari", ctext::ServerUser);
    ChServidor = checkBox(GrServidor, QStringLiteral("ChServidor"), t(ctext::WorksOnServer));
    f->addRow(ChServidor);
    auto* serverButtons = new QHBoxLayout;
    BtCompartir = new QPushButton(t(ctext::ShareOnServer), GrServidor);
    BtCompartir->setObjectName(QStringLiteral("BtCompartir"));
    BtTornar = new QPushButton(t(ctext::BackToFile), GrServidor);
    BtTornar->setObjectName(QStringLiteral("BtTornar"));
    serverButtons->addWidget(BtCompartir);
    serverButtons->addWidget(BtTornar);
    serverButtons->addStretch();
    f->addRow(serverButtons);
    n->addWidget(GrServidor, 9, 0, 1, 2);
    connect(BtCompartir, &QPushButton::clicked, this, [this] { emit shareRequested(serverSettings()); });
    connect(BtTornar, &QPushButton::clicked, this, [this] { emit backToFileRequested(serverSettings()); });
    setServerSettings(SharedServerSettings::read());
    GrServeiWeb = new QGroupBox(t(WebServiceAndResults), network);
    GrServeiWeb->setObjectName(QStringLiteral("GrServeiWeb"));
    auto* w = new QFormLayout(GrServeiWeb);
    auto serviceBox = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(GrServeiWeb);
        e->setObjectName(QString::fromLatin1(name));
        w->addRow(label, e);
        return e;
    };
    TxWebServidor = serviceBox("TxWebServidor", t(WebService));
    TxWebPort = serviceBox("TxWebPort", t(ctext::ServerPort));
    TxResServidor = serviceBox("TxResServidor", t(ResultsServer));
    TxResPort = serviceBox("TxResPort", t(ctext::ServerPort));
    TxResUsuari = serviceBox("TxResUsuari", t(ctext::ServerUser));
    TxResClau = serviceBox("TxResClau", t(AccessToken));
    TxResClau->setEchoMode(QLineEdit::Password);
    for (QLineEdit* port : {TxWebPort, TxResPort})
        port->setValidator(new QIntValidator(0, 65535, port));
    const WebServiceSettings web = WebServiceSettings::read();
    TxWebServidor->setText(web.host);
    TxWebPort->setText(web.port > 0 ? QString::number(web.port) : QString());
    const ResultsServerSettings results = ResultsServerSettings::read();
    TxResServidor->setText(results.host);
    TxResPort->setText(results.port > 0 ? QString::number(results.port) : QString());
    TxResUsuari->setText(results.user);
    TxResClau->setText(results.token);
    n->addWidget(GrServeiWeb, 10, 0, 1, 2);
    n->setRowStretch(11, 1);
    TbOpcions->addTab(network, t(LocalNetwork));

    // The buttons.
    auto* buttons = new QHBoxLayout;
    BtSortir = new QPushButton(t(Agreed), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtCancelar = new QPushButton(t(Cancel), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtDefecte = new QPushButton(t(Defaults), this);
    BtDefecte->setObjectName(QStringLiteral("BtDefecte"));
    buttons->addWidget(BtDefecte);
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    buttons->addWidget(BtCancelar);
    v->addLayout(buttons);
    connect(BtSortir, &QPushButton::clicked, this, [this] {
        saveServiceAddresses();
        accept();
    });
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtDefecte, &QPushButton::clicked, this, [this] { onChange([&] { model_.defaults(); }); });
}

SharedServerSettings Restring::serverSettings() const
{
    SharedServerSettings out = SharedServerSettings::read();
    out.address.host = TxServidor->text().trimmed();
    out.address.port = TxPort->text().toInt();
    out.address.database = TxBase->text().trimmed();
    out.address.user = TxUsuari->text().trimmed();
    out.on = ChServidor->isChecked();
    return out;
}

void Restring::setServerSettings(const SharedServerSettings& settings)
{
    TxServidor->setText(settings.address.host);
    TxPort->setText(settings.address.port > 0 ? QString::number(settings.address.port) : QString());
    TxBase->setText(settings.address.database);
    TxUsuari->setText(settings.address.user);
    ChServidor->setChecked(settings.on);
}

namespace {

// A server typed as an address ("https://host:8443/...") gives its scheme, host and port; a
// bare host name is kept as it is, with the port of its own box.
template <typename Settings>
void takeAddress(Settings& settings, const QString& typed, const QString& port)
{
    const QString text = typed.trimmed();
    settings.port = port.trimmed().toInt();
    if (text.contains(QStringLiteral("://"))) {
        const QUrl url(text);
        if (url.isValid() && !url.host().isEmpty()) {
            settings.scheme = url.scheme().toLower() == QLatin1String("http") ? QStringLiteral("http") : QStringLiteral("https");
            settings.host = url.host();
            if (url.port() > 0)
                settings.port = url.port();
            return;
        }
    }
    settings.host = text;
}

} // namespace

void Restring::saveServiceAddresses() const
{
    WebServiceSettings web = WebServiceSettings::read();
    takeAddress(web, TxWebServidor->text(), TxWebPort->text());
    web.write();
    ResultsServerSettings results = ResultsServerSettings::read();
    takeAddress(results, TxResServidor->text(), TxResPort->text());
    results.user = TxResUsuari->text().trimmed();
    results.token = TxResClau->text().trimmed();
    results.write();
}

void Restring::refresh()
{
    for (int i = 0; i < Model::GeneralCount; ++i)
        showBox(general[size_t(i)], model_.general(static_cast<Model::General>(i)));
    for (int i = 0; i < Model::GimCount; ++i)
        showBox(ChGim[size_t(i)], model_.gim(i));
    ChGim[Model::AparellExtra]->setVisible(model_.extraShown());
    for (int i = 0; i < Model::FunCount; ++i)
        showBox(ChFun[size_t(i)], model_.fun(i));
    showBox(ChAct, model_.act());
    ChAct->setText(t(LocalNetwork) + QStringLiteral(": ") + t(model_.act().checked ? Activated : Deactivated));
    TxEquip->setCurrentIndex(model_.interval() - 1);
    TxEquip->setEnabled(model_.intervalEnabled());
    LbEquip->setEnabled(model_.intervalEnabled());
    roles_->setExclusive(false);
    for (int i = 0; i < 3; ++i) {
        OpXarxa[size_t(i)]->setChecked(model_.role() == i);
        OpXarxa[size_t(i)]->setEnabled(model_.rolesEnabled());
    }
    roles_->setExclusive(true);
    CbRed->setCurrentIndex(model_.red());
    CbRed->setEnabled(model_.redEnabled());
    CbValidar->setCurrentIndex(model_.validar());
    CbValidar->setEnabled(model_.validarEnabled());
    showBox(ChPas, model_.pas());
}

bool Restring::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == general[Model::Extens] && event->type() == QEvent::FocusOut &&
        leftForGood(general[Model::Extens], static_cast<QFocusEvent*>(event)))
        model_.leaveExtens();
    return QDialog::eventFilter(watched, event);
}

bool confirmOrganizerOptions(const OrganizerOptionsModel& model, Database* competition,
                             const std::function<void()>& monitorTest)
{
    ProgramState& s = state();
    bool written = true;
    if (const std::optional<int> type = model.networkTypeToWrite()) {
        if (competition && writeNetworkType(*competition, *type)) {
            s.OpcioXarxaMobil = static_cast<float>(*type);
        } else {
            written = false;
            Prompter::current().warning(QStringLiteral("Control"), t(NetworkTypeNotSaved));
        }
    }
    writeOptionsPlan(model.plan(s.OpcioXarxaMobil), monitorTest);
    return written;
}

bool showOrganizerOptions(QWidget* parent, int task, bool networkTab)
{
    const ProgramState& s = state();
    auto* form = qobject_cast<Form2*>(parent);
    std::unique_ptr<Database> own;
    Database* db = form ? &form->competition() : nullptr;
    if (!db && !s.FitxerCompeticio.isEmpty()) {
        try {
            own = openCompetition(s);
            db = own.get();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("showOrganizerOptions"), FailureReport::LogOnly);
        }
    }
    OptionsContext context;
    context.networkType = s.OpcioXarxaMobil;
    context.ageFig = s.OpcioAgeFig;
    context.notaEDeduccio = s.OpcioNotaEDeduccio;
    context.extraApparatus = s.OpcioValorApaAfa;
    context.maxJutgesE = largestEPanel(s.CensJutges);
    context.task = task;
    QString extra;
    if (db) {
        try {
            context.maxJutgesE = largestEPanel(countJudges(*db).CensJutges);
            extra = db->scalar(QStringLiteral("SELECT \"NomApaAfa\" FROM Dades LIMIT 1")).toString();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("showOrganizerOptions"), FailureReport::LogOnly);
        }
    }
    QString caption;
    if (form && form->menuItem(QStringLiteral("MnuOpcionsOcultar")))
        caption = Texts::withoutAccessKey(form->menuItem(QStringLiteral("MnuOpcionsOcultar"))->text());
    Restring dialog(context, caption, extra, networkTab, parent);
    // The competition on a server: copied there from its file, or back. When this organizer
    // works on the server, the file is opened for the copy back.
    const QString filePath = s.FitxerCompeticio;
    auto withFile = [db, filePath](const std::function<void(Database&)>& work) {
        if (db && !db->onServer()) {
            work(*db);
            return;
        }
        try {
            auto file = Database::open(filePath);
            work(*file);
        } catch (const DbError& e) {
            Prompter::current().error(t(ctext::Control), e.message());
        }
    };
    // Where this computer works on the competition before the dialog; a share, a return to the
    // file or the box "works on the server" changed may move it.
    const bool onServerBefore = db && db->onServer();
    bool moved = false;
    QObject::connect(&dialog, &Restring::shareRequested, &dialog, [&](const SharedServerSettings& settings) {
        withFile([&](Database& file) {
            if (startSharedCompetition(file, filePath, settings)) {
                dialog.setServerSettings(SharedServerSettings::read());
                moved = true;
            }
        });
    });
    QObject::connect(&dialog, &Restring::backToFileRequested, &dialog, [&](const SharedServerSettings& settings) {
        withFile([&](Database& file) {
            if (endSharedCompetition(file, filePath, settings)) {
                dialog.setServerSettings(SharedServerSettings::read());
                moved = true;
            }
        });
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        dialog.serverSettings().write();
    // The options go to the competition where it now is.
    std::unique_ptr<Database> now;
    if (!filePath.isEmpty() && (moved || accepted)) {
        try {
            now = openCompetition(s);
            moved = moved || now->onServer() != onServerBefore;
        } catch (const DbError& e) {
            Prompter::current().error(t(ctext::Control), e.message());
        }
    }
    if (moved)
        db = now.get();
    if (accepted)
        confirmOrganizerOptions(dialog.model(), db, [parent] {
            if (organizerWindows().monitorTest)
                organizerWindows().monitorTest(parent);
        });
    // The windows that hold the competition follow it.
    if (moved)
        CompetitionPlace::announceMove();
    return accepted;
}

} // namespace kta
