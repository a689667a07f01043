// The stone face: the sprite drawn like the default one, with its colour washed toward grey as
// "_Saturation" falls below 1 (hollow stones).
#property _Saturation 1.0

#stage fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Saturation;
in vec2 v_TexCoord;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 colour = texture(_MainTex, v_TexCoord) * v_Color * _Color;
  float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
  o_Color = vec4(mix(vec3(grey), colour.rgb, clamp(_Saturation, 0.0, 1.0)), colour.a);
}
