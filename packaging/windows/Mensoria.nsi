; The Windows installer, made by scripts/package-windows with Debian's makensis:
;   makensis -INPUTCHARSET UTF8 -DDETAILS=<the build's packaging/Details.nsh: version, maker, site>
;            -DSTAGE=<the portable folder> -DICON=Mensoria.ico -DOUTFILE=<setup.exe> -DSIZE_KB=<its size>
;            -DUNINSTALL_LIST=<the Delete and RMDir lines for the uninstaller> Mensoria.nsi
; For this user only (no administrator needed, the default) or for every user of the computer
; (/AllUsers on the command line, or the choice on the second page); /S installs without asking.
; The program's folder holds what the portable folder holds, without Portatile.txt: installed, the
; program keeps its data in the user's %APPDATA%\Mensoria, which the uninstaller leaves alone.
; Neither replaces nor removes the program while a copy of it runs from the program's folder (an
; Italian question: Riprova or Annulla; /S gives up with exit code 2).
; A 64-bit installer for a 64-bit program: it sees the 64-bit registry and Program Files as they are.
Target amd64-unicode
!include "${DETAILS}"
SetCompressor /SOLID lzma

!define APP Mensoria
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define UNINSTALLER "Disinstalla Mensoria.exe"
; tel: addresses, offered to Windows's default programs (Impostazioni › App › App predefinite).
!define TEL_CLASS "Software\Classes\Mensoria.tel"
!define CAPABILITIES "Software\Mensoria\Capabilities"

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1040 "ProductName" "${APP}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di ${APP}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Copyright ${MAKER}, GPL-3.0-or-later"

; Per user by default, with the choice of every user for an administrator.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Mensoria.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

; Windows keeps a running program's file open without sharing it for writing: while some copy runs
; from the program's folder (this user's, another user's, another computer's through a share),
; Mensoria.exe cannot be opened to write, and nothing of it is touched.
!macro NOT_RUNNING what
    retry_${what}:
    IfFileExists "$INSTDIR\Mensoria.exe" 0 free_${what}
    ClearErrors
    FileOpen $0 "$INSTDIR\Mensoria.exe" a
    IfErrors 0 closed_${what}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Mensoria è ancora aperto. Chiudere il programma (anche sugli altri computer che lo usano da questa cartella) e scegliere Riprova per ${what}, oppure Annulla." \
        /SD IDCANCEL IDRETRY retry_${what}
    SetErrorLevel 2
    Quit
    closed_${what}:
    FileClose $0
    free_${what}:
!macroend

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    !insertmacro NOT_RUNNING "disinstallarlo"
FunctionEnd

Section "${APP}"
    !insertmacro NOT_RUNNING "sostituirlo"
    SetOutPath "$INSTDIR"
    File /r /x Portatile.txt "${STAGE}/*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The Start menu and the desktop of this user, or of every user (MultiUser sets which).
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\Mensoria.exe" "" "$INSTDIR\Mensoria.exe" 0
    CreateShortcut "$DESKTOP\${APP}.lnk" "$INSTDIR\Mensoria.exe" "" "$INSTDIR\Mensoria.exe" 0

    ; App e funzionalità: in the user's hive or the computer's, as installed (SHCTX follows MultiUser).
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Mensoria.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}

    ; A tel: address opened on this computer hands the number to Mensoria (--chiamata's way), once the
    ; user picks Mensoria for it among the default programs.
    WriteRegStr SHCTX "${TEL_CLASS}" "" "Chiamata con ${APP}"
    WriteRegStr SHCTX "${TEL_CLASS}\DefaultIcon" "" "$INSTDIR\Mensoria.exe,0"
    WriteRegStr SHCTX "${TEL_CLASS}\shell\open\command" "" '"$INSTDIR\Mensoria.exe" "%1"'
    WriteRegStr SHCTX "${CAPABILITIES}" "ApplicationName" "${APP}"
    WriteRegStr SHCTX "${CAPABILITIES}" "ApplicationDescription" "Il libro delle prenotazioni del ristorante"
    WriteRegStr SHCTX "${CAPABILITIES}\URLAssociations" "tel" "Mensoria.tel"
    WriteRegStr SHCTX "Software\RegisteredApplications" "${APP}" "${CAPABILITIES}"
SectionEnd

; Only what the installer put there: the user's data (%APPDATA%\Mensoria) and anything else the
; user keeps in the program's folder stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\${APP}.lnk"
    Delete "$DESKTOP\${APP}.lnk"
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegKey SHCTX "${TEL_CLASS}"
    DeleteRegKey SHCTX "Software\Mensoria"
    DeleteRegValue SHCTX "Software\RegisteredApplications" "${APP}"
SectionEnd
