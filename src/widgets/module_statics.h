#pragma once
// The module's function-local statics that its windows read while they are destroyed, or that the
// application object's destructor uses: the posted calls, the settings, the host path, the empty
// cell text, and under Windows the window classes and the fonts. The application object's
// constructor constructs every one of them before it is itself complete, so each is destroyed
// after it (statics go in the reverse order of their construction), whether the library is
// unloaded or the process ends, and none is lost with an unloaded library.
namespace vdx::detail {

// Called once, first thing, by the application object's constructor.
void ConstructModuleStatics();

// One per file that holds such a static (and base/files.h: ConstructHostPathOverride).
void ConstructEmptyCellText();    // grids.cpp
void ConstructPlatformStatics();  // this build's message queue file, for the whole widget layer
void ConstructSettingsStore();    // headless build: formstorage_native.cpp

}  // namespace vdx::detail
