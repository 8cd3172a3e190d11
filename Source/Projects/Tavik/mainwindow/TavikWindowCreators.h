// The application's own window classes that layouts may name: the home button, the banners and
// the splash picture. The class library's window factory cannot know them; the application
// registers them once at start (and the tests of the application do the same).
#pragma once

void RegisterTavikWindowCreators();
