#include "common/print_request.h"

namespace kta {

namespace {

PrintRequestHandler& handler()
{
    static PrintRequestHandler h;
    return h;
}

} // namespace

void setPrintRequestHandler(PrintRequestHandler h) { handler() = std::move(h); }

bool printRequestAvailable() { return static_cast<bool>(handler()); }

void requestPrint(QWidget* parent, const PrintRequest& request)
{
    if (handler())
        handler()(parent, request);
}

} // namespace kta
