#pragma once
// The three authoring scenes: the generator on a textured model, the object
// editor on a finished target, and the test effects.
#include <string>

#include "apps/authoring/AuthoringOptions.h"

class AuthoringDirector;
class OrbitCamera;

struct AuthoringScene {
    AuthoringDirector* director = nullptr;
    OrbitCamera* orbit = nullptr;
};

class AuthoringScenes {
public:
    // False with `error` naming the file and the problem.
    static bool BuildGenerator(const AuthoringOptions& options, AuthoringScene& out, std::string& error);
    static bool BuildEditor(const AuthoringOptions& options, AuthoringScene& out, std::string& error);
    static bool BuildEffects(AuthoringScene& out);
};
