// The guide's pictures of the real windows, taken offscreen.
#pragma once
#include <QImage>
#include <QMap>
#include <QString>

// Pictures of the program's real windows for the guide, taken offscreen on a small sample archive,
// each framed with a title bar as the user sees it. The key is the name the guide's source uses
// ("shot:avvio" refers to the key "avvio").
QMap<QString, QImage> takeScreenshots();
