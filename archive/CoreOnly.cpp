// Compiled into the archive core only: the core must stay free of the GUI, because tools and tests
// without a display link it. Linking Qt Gui or Widgets into it defines these and stops the build.
#if defined(QT_GUI_LIB) || defined(QT_WIDGETS_LIB)
#error "mensoria_core must link Qt Core and Network only (found Qt Gui or Qt Widgets)"
#endif
