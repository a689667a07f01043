// The threat ring clock: the empty ring (the sprite) with the full ring ("_FullTex") swept over it
// clockwise from the top up to "_Progress" (0..1). "_Soft" blurs the sweep's leading edge (as a
// share of a turn) and "_Glow" brightens the filled part. The ring sprite is its whole texture,
// so the texture centre is the ring's centre.
#property _Progress 0.0
#property _Glow 0.0
#property _Soft 0.02

#stage fragment
uniform sampler2D _MainTex;
uniform sampler2D _FullTex;
uniform vec4 _Color;
uniform float _Progress;
uniform float _Glow;
uniform float _Soft;
in vec2 v_TexCoord;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 empty = texture(_MainTex, v_TexCoord);
  vec4 full = texture(_FullTex, v_TexCoord);
  vec2 d = v_TexCoord - vec2(0.5);
  // 0 at the top, rising clockwise to 1.
  float turn = fract(atan(d.x, d.y) / 6.28318530718 + 1.0);
  float soft = max(_Soft, 0.0001);
  float filled = _Progress >= 1.0 ? 1.0 : 1.0 - smoothstep(_Progress - soft, _Progress, turn);
  filled *= step(0.0001, _Progress);
  vec4 ring = mix(empty, full, filled);
  ring.rgb += full.rgb * _Glow * filled;
  o_Color = ring * v_Color * _Color;
}
