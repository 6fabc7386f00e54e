/*
 * Finds another program's top-level window by its title on an X11 display and asks for it to come
 * to the front. Each call takes the X connection Qt already holds, lists the windows and their
 * titles afresh, and picks one with matchWindowTitle; nothing is remembered between calls. Without
 * QUORIX_HAVE_XCB, or when Qt does not run on X11, the same functions answer with an empty list,
 * false or Unsupported.
 */
#include "organizer/window_activation.h"

#include <QGuiApplication>
#include <vector>

#ifdef QUORIX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace kta {

// Two passes, so that an exact title further down beats an earlier one that only begins with the
// text: "Notes" among {"Notes - draft", "Notes"} gives 1, not 0. The comparison is case-sensitive.
int matchWindowTitle(const QStringList& titles, const QString& title)
{
    for (int i = 0; i < titles.size(); ++i)
        if (titles[i] == title)
            return i;
    for (int i = 0; i < titles.size(); ++i)
        if (titles[i].startsWith(title))
            return i;
    return -1;
}

#ifdef QUORIX_HAVE_XCB

namespace {

struct X11 {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// The connection is borrowed from Qt and must not be closed here. It stays null when there is no
// application object or Qt runs on another platform; the root window is that of the first screen.
X11 x11()
{
    X11 x;
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!app || !app->connection())
        return x;
    x.connection = app->connection();
    const xcb_setup_t* setup = xcb_get_setup(x.connection);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (it.rem > 0)
        x.root = it.data->root;
    return x;
}

// A name the server does not know yet is created (only-if-exists is 0). The reply is allocated by
// xcb and must be freed by the caller, as in the functions below.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!r)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
{
    // The length counts 32-bit units, so at most 16,384 bytes are read. A property that is missing
    // or of another type gives an empty value.
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 4096), nullptr);
    if (!r)
        return {};
    QByteArray out(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return out;
}

// The two lists run in step: titles[i] belongs to windows[i].
struct Listed {
    std::vector<xcb_window_t> windows;
    QStringList titles;
};

Listed listWindows(const X11& x)
{
    Listed l;
    xcb_connection_t* c = x.connection;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const QByteArray list = property(c, x.root, clientList, XCB_ATOM_WINDOW);
    if (!list.isEmpty()) {
        const auto* ids = reinterpret_cast<const xcb_window_t*>(list.constData());
        for (qsizetype i = 0; i < list.size() / static_cast<qsizetype>(sizeof(xcb_window_t)); ++i)
            l.windows.push_back(ids[i]);
    } else {
        // No window manager that lists its windows: the children of the root window.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, x.root), nullptr);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                l.windows.push_back(children[i]);
            std::free(tree);
        }
    }
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    for (xcb_window_t w : l.windows) {
        QByteArray name = property(c, w, netName, utf8);
        // The older Latin-1 name serves windows without a UTF-8 one. A window with neither still
        // adds an empty title, which keeps the indexes in step.
        if (name.isEmpty())
            l.titles << QString::fromLatin1(property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        else
            l.titles << QString::fromUtf8(name);
    }
    return l;
}

} // namespace

bool windowActivationSupported() { return x11().connection != nullptr; }

QStringList topLevelWindowTitles()
{
    const X11 x = x11();
    if (!x.connection)
        return {};
    return listWindows(x).titles;
}

ActivationResult activateWindowByTitle(const QString& title)
{
    const X11 x = x11();
    if (!x.connection)
        return ActivationResult::Unsupported;
    const Listed l = listWindows(x);
    const int i = matchWindowTitle(l.titles, title);
    if (i < 0)
        return ActivationResult::NoWindow;
    xcb_connection_t* c = x.connection;
    const xcb_window_t w = l.windows[static_cast<size_t>(i)];
    // Ask the window manager (a pager's request), and raise and focus it where there is none.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atom(c, "_NET_ACTIVE_WINDOW");
    e.data.data32[0] = 2;
    e.data.data32[1] = XCB_CURRENT_TIME;
    // Window managers listen for this message on the root window through the two substructure
    // masks.
    xcb_send_event(c, 0, x.root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    // The requests wait in a buffer until flushed. No reply is read, so Activated means that they
    // were sent.
    xcb_flush(c);
    return ActivationResult::Activated;
}

#else

bool windowActivationSupported() { return false; }
QStringList topLevelWindowTitles() { return {}; }
ActivationResult activateWindowByTitle(const QString&) { return ActivationResult::Unsupported; }

#endif

// Unlike activateWindowByTitle, a title that merely begins with the text does not count.
bool windowWithTitleExists(const QString& title) { return topLevelWindowTitles().contains(title); }

} // namespace kta
