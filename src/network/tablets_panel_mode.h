#pragma once
// The three uses of the tablets panel beside the organizer's network toolbar: the web-service
// password ("Key"), the export of the participants to the tablets ("Exp") and the
// disconnection of chosen tablets ("Des"). The toolbar opens the panel in one of them.

namespace kta {

enum class TabletsPanelMode { Password, Export, Disconnect };

} // namespace kta
