/* close_window.c -- press a window's close button the way a window manager does:
 * send WM_DELETE_WINDOW to the top-level window whose title starts with argv[1]. */
#include <stdio.h>
#include <string.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

static Window find_titled(Display *d, Window w, const char *title)
{
    char *name = NULL;
    if (XFetchName(d, w, &name) && name != NULL) {
        int hit = strncmp(name, title, strlen(title)) == 0;
        XFree(name);
        if (hit) return w;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; i++) found = find_titled(d, children[i], title);
        if (children != NULL) XFree(children);
    }
    return found;
}

int main(int argc, char **argv)
{
    if (argc != 2) { fprintf(stderr, "usage: close_window TITLE\n"); return 2; }
    Display *d = XOpenDisplay(NULL);
    if (d == NULL) { fprintf(stderr, "close_window: no display\n"); return 2; }
    Window w = find_titled(d, DefaultRootWindow(d), argv[1]);
    if (w == 0) { fprintf(stderr, "close_window: no window titled %s\n", argv[1]); return 1; }
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
