// Who makes Mensoria and how to reach them.
#pragma once
#include <QString>

// Who makes Mensoria and how to reach them. Every window, picture check and link takes the contact
// address and the web site from here, so changing them means changing this file only (the artwork
// that shows the site is checked against it by the tests).
namespace Maker {

// The maker's name, as the credits window's caption and the guide show it.
inline QString name() {
    return QStringLiteral("Mensoria Software");
}

// The address that receives the information requests.
inline QString contactEmail() {
    return QStringLiteral("info@mensoria.example");
}

// The web site, as the browser is given it and as the windows show it (without the scheme).
inline QString webSiteShown() {
    return QStringLiteral("www.mensoria.example");
}
inline QString webSite() {
    return QStringLiteral("https://") + webSiteShown();
}

} // namespace Maker
