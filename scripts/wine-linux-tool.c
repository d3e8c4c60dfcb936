/* A Windows program that runs, under Wine, the Linux tool of its own name (pdftotext.exe runs
 * /usr/bin/pdftotext) with its arguments, the Windows paths among them (C:/..., Z:\...) turned into
 * Linux ones, and ends with the tool's exit code. The Windows tests read their PDFs and gzip files
 * with these tools, as on Linux. Wine hands a Linux program no Windows pipe, so what the tool writes
 * goes through files, copied to this program's own output when it ends; its input likewise, read
 * whole first, for gzip and gunzip given no file. scripts/test-windows builds it with MinGW and
 * copies it under each tool's name. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

typedef LONG(CDECL* Spawn)(char* const argv[], int wait);
typedef char*(CDECL* UnixName)(const WCHAR* dosName);

static int looksLikeAPath(const WCHAR* a) {
    return ((a[0] >= L'A' && a[0] <= L'Z') || (a[0] >= L'a' && a[0] <= L'z')) && a[1] == L':' &&
           (a[2] == L'/' || a[2] == L'\\');
}

static char* utf8(const WCHAR* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char* out = malloc(n);
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, n, NULL, NULL);
    return out;
}

int main(void) {
    Spawn spawn = (Spawn)GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp");
    UnixName unixName = (UnixName)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (!spawn || !unixName) {
        fprintf(stderr, "wine-linux-tool: this runs under Wine only\n");
        return 127;
    }
    int argc = 0;
    WCHAR** wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
    WCHAR self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    WCHAR* name = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
    WCHAR* dot = wcsrchr(name, L'.');
    if (dot)
        *dot = 0;
    char** argv = calloc(argc + 1, sizeof(char*));
    char* tool = utf8(name);
    argv[0] = malloc(strlen(tool) + 10);
    sprintf(argv[0], "/usr/bin/%s", tool);
    for (int i = 1; i < argc; ++i) {
        char* unix = looksLikeAPath(wargv[i]) ? unixName(wargv[i]) : NULL;
        argv[i] = unix ? unix : utf8(wargv[i]);
    }
    /* The files for the tool's input and output, beside each other in the temporary folder. */
    WCHAR folder[MAX_PATH], base[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"lt", 0, base);
    WCHAR files[3][MAX_PATH + 8];
    const WCHAR* endings[3] = {L".in", L".out", L".err"};
    for (int i = 0; i < 3; ++i) {
        swprintf(files[i], MAX_PATH + 8, L"%ls%ls", base, endings[i]);
        HANDLE h = CreateFileW(files[i], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        if (i == 0 && (!wcscmp(name, L"gzip") || !wcscmp(name, L"gunzip"))) {
            int anyPath = 0;
            for (int j = 1; j < argc; ++j)
                anyPath |= looksLikeAPath(wargv[j]);
            char block[65536];
            DWORD got = 0, put = 0;
            while (!anyPath && ReadFile(GetStdHandle(STD_INPUT_HANDLE), block, sizeof block, &got, NULL) && got > 0)
                WriteFile(h, block, got, &put, NULL);
        }
        CloseHandle(h);
    }
    char* in = unixName(files[0]);
    char* out = unixName(files[1]);
    char* err = unixName(files[2]);
    char* script = malloc(strlen(in) + strlen(out) + strlen(err) + 64);
    sprintf(script, "exec \"$0\" \"$@\" <'%s' >'%s' 2>'%s'", in, out, err);
    char** shell = calloc(argc + 4, sizeof(char*));
    shell[0] = "/bin/sh";
    shell[1] = "-c";
    shell[2] = script;
    for (int i = 0; i < argc; ++i)
        shell[3 + i] = argv[i];
    const int code = (int)spawn(shell, 1);
    const DWORD standard[3] = {0, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int i = 0; i < 3; ++i) {
        HANDLE h = CreateFileW(files[i], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        char block[65536];
        DWORD got = 0, put = 0;
        while (i > 0 && ReadFile(h, block, sizeof block, &got, NULL) && got > 0)
            WriteFile(GetStdHandle(standard[i]), block, got, &put, NULL);
        CloseHandle(h);
        DeleteFileW(files[i]);
    }
    DeleteFileW(base);
    return code;
}
