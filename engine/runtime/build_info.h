#pragma once
// What kind of run this is, for the few behaviours that differ between a developer's desk, a
// development build, a test run and a player's phone.

namespace Ombrel::Engine {

// What kind of run this is: a development host or build, a headless run.
class BuildInfo {
  public:
    // A development build: every configuration but Release and MinSizeRel.
    static bool IsDevelopmentBuildCompiled();

    // Running on a developer's machine rather than on a phone: true on desktop systems unless the run
    // asked to behave as on a device (--as-device), false on Android.
    bool IsDevelopmentHost() const { return _developmentHost; }
    bool IsDevelopmentBuild() const { return _developmentBuild; }
    // No window on screen (--headless): tests and CI.
    bool IsHeadless() const { return _headless; }

    // Set by the application from the build and the command line, and by tests.
    void SetDevelopmentHost(bool value) { _developmentHost = value; }
    void SetDevelopmentBuild(bool value) { _developmentBuild = value; }
    void SetHeadless(bool value) { _headless = value; }

  private:
#if defined(__ANDROID__)
    bool _developmentHost = false;
#else
    bool _developmentHost = true;
#endif
    bool _developmentBuild = IsDevelopmentBuildCompiled();
    bool _headless = false;
};

}  // namespace Ombrel::Engine
