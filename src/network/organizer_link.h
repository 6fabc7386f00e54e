#pragma once
// The networked scoring as the organizer window drives it: the web service opened for the
// competition, the tablets timer (the import of the judges' values, or on an apparatus
// computer the step that follows the shared row) and the jury timer, each over the window's
// competition file, entry panel and gymnast list.

#include "network/jury_functions.h"
#include "network/tablet_import.h"
#include "network/web_service.h"
#include "organizer/organizer_hooks.h"

#include <memory>

namespace kta {

class EntryPanel;
class Form2;

class OrganizerNetworkLink : public NetworkLink {
public:
    explicit OrganizerNetworkLink(Form2& organizer);

    bool openWebService() override;
    void tabletsTick() override;
    void juryFunctionsTick() override;

    WebServiceClient& webService() { return client_; }

private:
    EntryPanel* panel();
    void prepareClient();

    Form2& organizer_;
    WebServiceClient client_;
    std::unique_ptr<ApparatusFollower> follower_;
    JuryTick jury_;
    bool running_ = false;
};

// Installs the link into the organizer's hooks.
std::unique_ptr<NetworkLink> createOrganizerNetworkLink(QWidget* organizer);

} // namespace kta
