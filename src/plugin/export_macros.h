#pragma once
// How the entry points are declared. On i386 they take their arguments in EAX, EDX (ECX
// unused), pass nothing on the stack and return in EAX: the register convention of Pascal
// hosts. Natively the C names carry the exported names themselves; on Windows the .def file
// maps the names.
#if defined(__i386__)
#define VDX_ENTRY __attribute__((regparm(3)))
#else
#define VDX_ENTRY
#endif

#if defined(_WIN32)
#define VDX_EXPORT_AS(name)
#define VDX_VISIBLE
#else
#define VDX_EXPORT_AS(name) __asm__(name)
#define VDX_VISIBLE __attribute__((visibility("default")))
#endif
