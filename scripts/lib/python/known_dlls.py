"""Which imports the loader binds from System32 whatever folder the program starts in: the
KnownDLLs, comctl32 through the manifest, and no function that ADVAPI32 forwards to a DLL that
the loader then searches for in the program's own folder. refused_imports names the rest."""

# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs, as Microsoft documents it
# (the "Dynamic-link library search order" page): a DLL named there is mapped from the system's
# own section, never searched for. Only names the key holds on every Windows from Vista on, the
# oldest the manifest declares: one that newer systems alone list would be searched for on the
# older ones. msvcrt is among them (the system's C runtime).
KNOWN_DLLS = frozenset({
    "advapi32.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "rpcrt4.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "ws2_32.dll",
})

# Not a KnownDLL, but bound through the manifest's side-by-side dependency (Common Controls 6),
# which names the copy in the system's side-by-side store.
SIDE_BY_SIDE_DLLS = frozenset({"comctl32.dll"})

# Exports of a KnownDLL that forward to a DLL that is not one, documented since Windows 7: the
# loader resolves the forwarder while it binds the image's imports, before the entry point could
# restrict the search, so the program's own folder comes first. (DLL, name prefix or name,
# where it leads): ADVAPI32's SystemFunction family (RtlGenRandom is SystemFunction036,
# RtlEncryptMemory and RtlDecryptMemory are 040 and 041, all three in cryptbase; the others in
# cryptsp) and its CryptoAPI (Crypt*, in cryptsp).
LEAVING_FORWARDERS = (
    ("advapi32.dll", "SystemFunction036", "cryptbase.dll"),
    ("advapi32.dll", "SystemFunction040", "cryptbase.dll"),
    ("advapi32.dll", "SystemFunction041", "cryptbase.dll"),
    ("advapi32.dll", "SystemFunction", "cryptsp.dll"),
    ("advapi32.dll", "Crypt", "cryptsp.dll"),
)


def refused_imports(imports):
    """Each import the loader could take from the program's folder, as text naming it: a DLL
    that is neither known nor side-by-side, a function forwarded out of the known DLLs, and an
    import by ordinal from a DLL that has such forwarders (which function it is cannot be told).
    imports: [(DLL name, [function names, or "#ordinal"])], as PeFile.imported_functions gives."""
    refused = []
    for dll, functions in imports:
        dll = dll.lower()
        if dll not in KNOWN_DLLS and dll not in SIDE_BY_SIDE_DLLS:
            refused.append("%s (not a KnownDLL)" % dll)
            continue
        for function in functions:
            leads = [target for source, prefix, target in LEAVING_FORWARDERS
                     if source == dll and function.startswith(prefix)]
            if leads:
                refused.append("%s!%s (forwarded to %s)" % (dll, function, leads[0]))
            elif function.startswith("#") and any(source == dll for source, _, _ in LEAVING_FORWARDERS):
                refused.append("%s!%s (by ordinal, may be forwarded out)" % (dll, function))
    return refused
