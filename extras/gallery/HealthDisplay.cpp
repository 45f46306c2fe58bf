/*
 * Shows a health pool on screen, by polling for the bar and number and by event for the hurt
 * flash. PlayerHealthUI reads the health in each LateUpdate. PlayerHurtUIEffect jumps to hurtColor
 * when damage is told, and its LateUpdate eases the colour back to originColor.
 */
#include "extras/gallery/HealthDisplay.h"

#include <algorithm>
#include <charconv>

#include "engine/data/archive.h"
#include "engine/scene/world.h"

namespace {
// Shortest round-trip decimal text, whatever the locale ("100", "62.5", "-5").
std::string Decimal(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

void PlayerHealthUI::LateUpdate() {
  Health* h = health.get();
  if (!h) return;
  if (engine::UiImage* fill = healthFillImage.get())
    fill->SetFillAmount(h->maxHealth != 0.0f ? h->currentHealth / h->maxHealth : 0.0f);
  if (engine::Text* text = healthText.get()) {
    std::string shown = Decimal(h->currentHealth);
    // Compares first, so an unchanged number does not set the text again every frame.
    if (text->text() != shown) text->SetText(shown);
  }
}

void PlayerHealthUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("healthFillImage", healthFillImage);
  a("healthText", healthText);
  a("health", health);
}

void PlayerHurtUIEffect::Awake() {
  if (Health* h = _health.get()) {
    h->OnTakeDamage.Add({this, &PlayerHurtUIEffect::OnTakeDamage});
    // Remembers the health subscribed to, so OnDestroy removes the handler there even if _health
    // has since changed.
    subscribed_ = engine::Ref<Health>(h);
  }
}

void PlayerHurtUIEffect::OnDestroy() {
  if (Health* h = subscribed_.get()) h->OnTakeDamage.Remove({this, &PlayerHurtUIEffect::OnTakeDamage});
}

void PlayerHurtUIEffect::OnTakeDamage(float) {
  if (engine::Graphic* g = effectImage.get()) g->SetColor(hurtColor);
}

void PlayerHurtUIEffect::LateUpdate() {
  engine::Graphic* g = effectImage.get();
  if (!g) return;
  glm::vec4 d = g->color - originColor;
  // This is the squared distance: once the colours are within about 0.00001 the fade counts as
  // done.
  if (glm::dot(d, d) < 1e-10f) return;
  // At fadeSpeed 5 a 0.02 s frame closes a tenth of the gap, so alpha 0.4 becomes 0.36. The clamp
  // keeps a long frame from overshooting.
  g->SetColor(g->color +
              (originColor - g->color) * std::clamp(engine::time().deltaTime * fadeSpeed, 0.0f, 1.0f));
}

void PlayerHurtUIEffect::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_health", _health);
  a("effectImage", effectImage);
  a("originColor", originColor);
  a("hurtColor", hurtColor);
  a("fadeSpeed", fadeSpeed);
}
