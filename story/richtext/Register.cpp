/*
 * Registers the rich text components with the engine's type registry, then binds a chosen set of
 * their methods to the names content calls them by.
 */
#include "story/richtext/Register.h"

#include "story/richtext/GLR_Parser.h"
#include "story/richtext/GLR_Testing.h"
#include "story/richtext/GlyphraAnimator.h"
#include "story/richtext/Typewriter.h"

void RegisterRichTextTypes() {
  using engine::Types;
  Types::Register<GLR_Parser>();
  Types::Register<GlyphraAnimator>();
  Types::Register<GLR_Testing>();
  Types::Register<Typewriter>();

  // The string is the name that content uses and is separate from the C++ name, so renaming a
  // method in code need not change it.
  Types::Method<GLR_Parser>("Parse", &GLR_Parser::Parse);
  Types::Method<GlyphraAnimator>("DisplaySentence", &GlyphraAnimator::DisplaySentence);
  Types::Method<GlyphraAnimator>("SetEnableTypewriterEffect", &GlyphraAnimator::SetEnableTypewriterEffect);
  Types::Method<GLR_Testing>("InitiateTest", &GLR_Testing::InitiateTest);
  Types::Method<GLR_Testing>("SetTest", &GLR_Testing::SetTest);
  Types::Method<Typewriter>("CompleteOutput", &Typewriter::CompleteOutput);
  Types::Method<Typewriter>("SetOutputSpeed", &Typewriter::SetOutputSpeed);
  Types::Method<Typewriter>("SetFadeRange", &Typewriter::SetFadeRange);
}
