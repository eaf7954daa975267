# Installs the Debian packages the build and the tests need, when missing.
# Sourced by setup.sh and test.sh. Installing needs root: run as root, or
# have sudo; nothing is installed when everything is there already.

required_packages=(
  g++ cmake make pkg-config
  libfreetype-dev zlib1g-dev libpng-dev libcairo2-dev libicu-dev
  googletest libgtest-dev
  xfonts-base fonts-arphic-uming xfonts-unifont fonts-freefont-ttf fonts-unfonts-core
  libssl-dev
  libcups2-dev cups cups-client
  dpkg-dev groff-base man-db
  clang libclang-rt-14-dev
)

ensure_packages() {
  local missing=() pkg
  for pkg in "${required_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      echo "Run this script as root, or install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
